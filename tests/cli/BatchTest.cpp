// clipvane-cut over several files in one run, and the ways of naming and placing the
// outputs: a batch that goes on past a bad file, --dry-run, -o - to standard output,
// -d and its folder, warnings said once, bad sheets refused before anything is written,
// and an interrupted cut that leaves nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ToolRunner.h"

namespace {

// Each test gets a fresh temporary folder, used as the tool's working folder and removed with all
// its contents when the test ends.
class Batch : public testing::Test {
protected:
    Batch() : Folder(MakeTemporaryFolder()) {}
    ~Batch() override { std::filesystem::remove_all(Folder); }

    std::string Path(const std::string& Name) const { return Folder + "/" + Name; }
    // Copies a data file into the folder so outputs named from its stem land there; copy_file
    // throws if the name already exists, so a test copies each name once.
    std::string Copy(const std::string& Name) const {
        std::filesystem::copy_file(DataFile(Name), Path(Name));
        return Path(Name);
    }
    // Counts newline characters only, so text without a final newline counts one line short.
    size_t Lines(const std::string& Text) const {
        return static_cast<size_t>(std::count(Text.begin(), Text.end(), '\n'));
    }

    std::string Folder;
};

TEST_F(Batch, OneBadFileNeverStopsTheOthers) {
    const std::string First = Copy("play-3s.mp3");
    const std::string Second = Copy("mpeg2-22k-mono.mp3");
    WriteWholeFile(Path("bad.mp3"), "no frames in here");
    // Four inputs in the order good, unreadable, absent, good: the run goes on to the last one,
    // and exit status 1 records that some failed.
    const TToolResult Result = RunTool(
        {"cut", "--from", "0.5", "-d", "trimmed", First, Path("bad.mp3"), Path("missing.mp3"), Second},
        Folder);
    EXPECT_EQ(Result.ExitStatus, 1);
    // There is one standard-error line for each of the two failed inputs; standard output lists
    // only the outputs written, as paths relative to the working folder because -d was given
    // relative.
    EXPECT_EQ(Lines(Result.Err), 2u) << Result.Err;
    EXPECT_NE(Result.Err.find("bad.mp3"), std::string::npos);
    EXPECT_NE(Result.Err.find("missing.mp3"), std::string::npos);
    EXPECT_EQ(Result.Out, "trimmed/play-3s.mp3\ntrimmed/mpeg2-22k-mono.mp3\n");
    EXPECT_EQ(FolderListing(Path("trimmed")),
              (std::vector<std::string>{"mpeg2-22k-mono.mp3", "play-3s.mp3"}));
    // The same bytes as one file cut on its own.
    ASSERT_EQ(RunTool({"cut", First, "--from", "0.5", "-o", "alone.mp3"}, Folder).ExitStatus, 0);
    EXPECT_EQ(ReadWholeFile(Path("trimmed/play-3s.mp3")), ReadWholeFile(Path("alone.mp3")));
}

TEST_F(Batch, DryRunPrintsThePiecesAndWritesNothing) {
    // The times are mm:ss:ff, so 00:02:00 is 2 s and piece 1 spans 0 to 2 s.
    WriteWholeFile(Path("sheet.cue"), "TRACK 01 AUDIO\nTITLE \"Opening\"\nINDEX 01 00:00:00\n"
                                      "TRACK 02 AUDIO\nTITLE \"Close\"\nINDEX 01 00:02:00\n");
    const std::vector<std::string> Before = FolderListing(Folder);
    // A real run would create the folder "new", so comparing the listing with Before also shows
    // that -d made no folder during the dry run.
    const TToolResult Result = RunTool(
        {"split", DataFile("play-3s.mp3"), "--cue", "sheet.cue", "-d", "new", "-o", "%n %t.mp3", "--dry-run"},
        Folder);
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    // Each line holds the name built from the pattern (%n the number, %t the title), then start,
    // end, length and title, separated by tabs; the second line is checked only up to its start
    // because its end is the source's length.
    EXPECT_TRUE(
        Result.Out.starts_with("new/1 Opening.mp3\t00:00:00.000\t00:00:02.000\t00:00:02.000\tOpening\n"
                               "new/2 Close.mp3\t00:00:02.000\t"))
        << Result.Out;
    EXPECT_EQ(Lines(Result.Out), 2u);
    EXPECT_EQ(FolderListing(Folder), Before);
}

TEST_F(Batch, StandardOutputGetsTheSameBytesAsAFile) {
    const std::string Source = DataFile("mpeg1-44k-stereo-id3v1.mp3");
    // Three option sets: trimmed at both ends (end-0.3 counts back from the length), the source
    // tag copied, and a title written, so tags are compared on the pipe as well as the audio.
    for (const std::vector<std::string>& Options :
         {std::vector<std::string>{"--from", "0.2", "--to", "end-0.3"},
          {"--copy-tag"},
          {"--to", "0.5", "--title", "T"}}) {
        SCOPED_TRACE(testing::PrintToString(Options));
        // --force lets each pass overwrite the file.mp3 left by the previous pass; the piped run
        // needs no --force because it writes no file.
        std::vector<std::string> ToFile = {"cut", Source, "-o", "file.mp3", "--force"};
        std::vector<std::string> ToPipe = {"cut", Source, "-o", "-"};
        ToFile.insert(ToFile.end(), Options.begin(), Options.end());
        ToPipe.insert(ToPipe.end(), Options.begin(), Options.end());
        ASSERT_EQ(RunTool(ToFile, Folder).ExitStatus, 0);
        const TToolResult Piped = RunTool(ToPipe, Folder);
        ASSERT_EQ(Piped.ExitStatus, 0) << Piped.Err;
        EXPECT_EQ(Piped.Err, "");
        EXPECT_EQ(Piped.Out, ReadWholeFile(Path("file.mp3")));
    }
    // Only file.mp3 remains after all passes, so -o - created nothing in the folder.
    EXPECT_EQ(FolderListing(Folder), std::vector<std::string>{"file.mp3"});
}

TEST_F(Batch, RefusalsBeforeAnythingIsWritten) {
    const std::string Source = DataFile("play-3s.mp3");
    WriteWholeFile(Path("late.cue"),
                   "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:09:00\n");
    // Track 2 at 00:00:50 (50/75 s, about 667 ms) comes before track 1 at 1 s.
    WriteWholeFile(Path("order.cue"),
                   "TRACK 01 AUDIO\nINDEX 01 00:01:00\nTRACK 02 AUDIO\nINDEX 01 00:00:50\n");
    // An empty file stands where -d expects a folder, so not-a-folder/sub cannot be made.
    WriteWholeFile(Path("not-a-folder"), "");
    struct TCase {
        std::vector<std::string> Arguments;
        int ExitStatus;
        std::string Line; // the one line on standard error holds this
    };
    // Exit 2 marks refusals found from the arguments and sheets alone; exit 1 marks those found
    // while working on the source: end-relative times before the start, an end before --from, a
    // folder that cannot be made, and --at points that do not rise.
    const TCase Cases[] = {
        {{"split", Source, "--cue", "late.cue", "-o", "%n.mp3"},
         2,
         "late.cue:4: track 2 starts at 00:00:09.000"},
        {{"split", Source, "--cue", "order.cue", "-o", "%n.mp3"}, 2, "order.cue:4: track 2"},
        {{"split", Source, "--cue", "none.cue", "-o", "%n.mp3"}, 2, "none.cue: No such file"},
        {{"split", Source, "--every", "1", "--pieces", "2", "-o", "%n.mp3"}, 2, "exclude each other"},
        {{"split", Source, "--every", "0", "-o", "%n.mp3"}, 2, "--every"},
        {{"split", Source, "--pieces", "0", "-o", "%n.mp3"}, 2, "--pieces"},
        {{"split", Source, "--every", "1", "-o", "-"}, 2, "standard output"},
        {{"cut", "-", "-o", "a.mp3"}, 2, "standard input"},
        {{"cut", Source, Source, "-o", "a.mp3"}, 2, "%f"},
        {{"cut", Source, "--from", "end-5", "-o", "a.mp3"}, 1, "before the start"},
        {{"cut", Source, "--from", "2", "--to", "end-1.5", "-o", "a.mp3"}, 1, "does not lie after --from"},
        {{"split", Source, "--every", "1", "-d", "not-a-folder/sub"},
         1,
         "not-a-folder/sub: cannot make the folder"},
        {{"split", Source, "--at", "end-1,1", "-o", "%n.mp3"}, 1, "does not follow"},
    };
    // All cases compare against this one listing, so a file left by any case also fails every
    // later case.
    const std::vector<std::string> Before = FolderListing(Folder);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::PrintToString(Case.Arguments));
        const TToolResult Result = RunTool(Case.Arguments, Folder);
        EXPECT_EQ(Result.ExitStatus, Case.ExitStatus);
        EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
        EXPECT_NE(Result.Err.find(Case.Line), std::string::npos) << Result.Err;
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(FolderListing(Folder), Before);
    }
}

// A tag value the tag cannot hold is said once, not once per piece; a name keeps it whole.
TEST_F(Batch, WarningsOncePerRun) {
    // The title is longer than the 30 bytes an ID3v1 title holds, and 300 exceeds the 255 its
    // track field holds; with three pieces, each warning could otherwise appear three times.
    const std::string Long = "A title much longer than thirty bytes";
    const TToolResult Result = RunTool({"split", DataFile("play-3s.mp3"), "--pieces", "3", "--title", Long,
                                        "--track", "300", "-o", "%t %n.mp3"},
                                       Folder);
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "clipvane-cut: warning: --title is cut to 30 bytes in the ID3v1 tag\n"
                          "clipvane-cut: warning: track 300 is dropped (an ID3v1 track is 1 to 255)\n");
    EXPECT_EQ(Lines(Result.Out), 3u);
    // The %t in the name uses the full title, not the 30-byte one written to the tag.
    EXPECT_TRUE(std::filesystem::exists(Path(Long + " 1.mp3")));
}

// SIGINT while an output is being written: the process ends by the signal, and neither
// the output nor its temporary file is left.
TEST_F(Batch, InterruptedCutLeavesNothing) {
    // A source of some 60 MB: the committed file's frames many times over.
    const std::string Frames = ReadWholeFile(DataFile("play-3s.mp3"));
    std::string Big;
    // The frames are repeated to at least 60 MiB so that writing the output lasts long enough for
    // the signal to arrive during the write.
    while (Big.size() < 60u * 1024 * 1024)
        Big += Frames;
    WriteWholeFile(Path("big.mp3"), Big);
    std::filesystem::create_directory(Path("out"));

    bool Interrupted = false;
    // A fast machine can finish the cut before SIGINT lands, so up to five attempts are made, and
    // the test only requires that one of them was interrupted.
    for (int Attempt = 0; Attempt < 5 && !Interrupted; ++Attempt) {
        // IN_CLOEXEC keeps the watch descriptor out of the exec'd tool; a new watch is made each
        // attempt because out is deleted and made again at the end of the attempt.
        const int Watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(Watch, 0);
        ASSERT_GE(::inotify_add_watch(Watch, Path("out").c_str(), IN_CREATE), 0);
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            // In the child, standard output and error go to /dev/null before the exec; _exit(127)
            // on a failed exec keeps the child from running the test program's exit handlers.
            const int Null = ::open("/dev/null", O_WRONLY);
            ::dup2(Null, 1);
            ::dup2(Null, 2);
            ::execl(CLIPVANE_CUT_BINARY, CLIPVANE_CUT_BINARY, "cut", Path("big.mp3").c_str(), "-o",
                    Path("out/cut.mp3").c_str(), "--force", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The temporary file's creation is the moment: the signal follows at once.
        alignas(inotify_event) char Events[4096];
        // read blocks until the first IN_CREATE in out, which is the temporary file appearing.
        const ssize_t Got = ::read(Watch, Events, sizeof Events);
        ASSERT_GT(Got, 0);
        ::kill(Child, SIGINT);
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        ::close(Watch);
        // A child that exited normally finished before the signal; that attempt proves nothing and
        // the loop tries again.
        Interrupted = WIFSIGNALED(Status) && WTERMSIG(Status) == SIGINT;
        if (Interrupted) {
            // Neither cut.mp3 nor any temporary file may remain in out.
            EXPECT_EQ(FolderListing(Path("out")), std::vector<std::string>{});
        }
        // out is made afresh so the next attempt's IN_CREATE comes from its own file.
        std::filesystem::remove_all(Path("out"));
        std::filesystem::create_directory(Path("out"));
    }
    EXPECT_TRUE(Interrupted) << "every cut ended before the signal came";
}

} // namespace
