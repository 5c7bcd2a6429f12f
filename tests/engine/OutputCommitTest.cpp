// How a save puts its output in place, and what it says when it cannot: the temporary
// file beside the output, the no-replace commit (also where the file system lacks
// renameat2's no-replace mode), output names up to the file system's limit, and the
// typed error of each cause with its file and the system's reason.

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "FileStreams.h"
#include "Mp3Fixtures.h"

namespace {

std::vector<std::string> Entries(const std::string& Folder) {
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        Names.push_back(Entry.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

// Makes renameat2's no-replace mode fail with EINVAL while it lives.
struct TNoReplaceRefused {
    TNoReplaceRefused() { TOutputFile::SetNoReplaceRenameRefusedForTests(true); }
    ~TNoReplaceRefused() { TOutputFile::SetNoReplaceRenameRefusedForTests(false); }
};

struct TFullDisk {
    explicit TFullDisk(int64_t LimitBytes) { TOutputFile::SetWriteLimitForTests(LimitBytes); }
    ~TFullDisk() { TOutputFile::SetWriteLimitForTests(-1); }
};

class OutputCommit : public EngineTest {
protected:
    TSaveResult SaveTo(const std::string& OutFileName, bool Replace) {
        TSaveRequest Request;
        Request.StartMs = 0;
        Request.EndMs = INT32_MAX;
        Request.OutFileName = OutFileName;
        Request.Replace = Replace;
        return Engine->Save(Request);
    }
};

// Without replacing, the output takes its name in one step that fails on a taken name;
// where the file system lacks that rename, a hard link does it and the temporary name
// goes, so exactly the output is left.
TEST_F(OutputCommit, NoReplaceLeavesExactlyTheOutput) {
    Engine->LoadFile(WriteFile("in.mp3", Frames(20)));
    for (const bool Refused : {false, true}) {
        SCOPED_TRACE(Refused ? "no-replace rename refused" : "no-replace rename");
        std::unique_ptr<TNoReplaceRefused> Seam;
        if (Refused) Seam = std::make_unique<TNoReplaceRefused>();
        const TSaveResult Saved = SaveTo(Path("out.mp3"), false);
        EXPECT_FALSE(Saved.Error) << Saved.Error.Text();
        EXPECT_EQ(ReadFile(Path("out.mp3")), Frames(20));
        EXPECT_EQ(Entries(Folder), (std::vector<std::string>{"in.mp3", "out.mp3"}));
        struct stat Status {};
        ASSERT_EQ(::stat(Path("out.mp3").c_str(), &Status), 0);
        EXPECT_EQ(Status.st_nlink, 1u) << "a second name of the output stayed behind";

        // A name taken meanwhile (after the check, before the commit) is kept.
        WriteFile("taken.mp3", TBytes(10, 0x77));
        const TSaveResult Taken = SaveTo(Path("taken.mp3"), false);
        EXPECT_EQ(Taken.Error.What, TSaveFailure::OutputExists);
        EXPECT_EQ(Taken.Error.FileName, Path("taken.mp3"));
        EXPECT_EQ(ReadFile(Path("taken.mp3")), TBytes(10, 0x77));
        EXPECT_EQ(Entries(Folder), (std::vector<std::string>{"in.mp3", "out.mp3", "taken.mp3"}));
        std::filesystem::remove(Path("out.mp3"));
        std::filesystem::remove(Path("taken.mp3"));
    }
}

// The temporary name is short whatever the output's: names up to the 255-byte limit work.
TEST_F(OutputCommit, OutputNamesUpToTheLimit) {
    Engine->LoadFile(WriteFile("in.mp3", Frames(3)));
    for (const size_t Length : {225u, 240u, 251u, 255u}) {
        SCOPED_TRACE(Length);
        const std::string Name = std::string(Length - 4, 'n') + ".mp3";
        for (const bool Replace : {false, true}) {
            const TSaveResult Saved = SaveTo(Path(Name), Replace);
            EXPECT_FALSE(Saved.Error) << Saved.Error.Text();
            EXPECT_EQ(ReadFile(Path(Name)), Frames(3));
            EXPECT_EQ(Entries(Folder), (std::vector<std::string>{"in.mp3", Name}));
            if (!Replace) continue;
            std::filesystem::remove(Path(Name));
        }
    }
    // One byte more is the file system's own refusal, named as such.
    const TSaveResult TooLong = SaveTo(Path(std::string(256, 'n')), true);
    EXPECT_EQ(TooLong.Error.What, TSaveFailure::CommitFailed);
    EXPECT_EQ(TooLong.Error.ErrorNumber, ENAMETOOLONG);
    EXPECT_EQ(Entries(Folder), std::vector<std::string>{"in.mp3"});
}

// Each cause: its kind, the file it concerns, the system's reason, and nothing left.
TEST_F(OutputCommit, EachFailureSaysWhatWhichFileAndWhy) {
    const std::string Source = WriteFile("in.mp3", Frames(20));
    std::filesystem::create_directory(Path("folder"));
    WriteFile("existing.mp3", TBytes(5, 1));
    Engine->LoadFile(Source);
    struct TCase {
        std::string OutFileName;
        bool Replace;
        int64_t DiskBytes; // -1: no limit
        TSaveFailure What;
        std::string FileName;
        std::string Words; // in Text()
    };
    std::vector<TCase> Cases = {
        {Path("full.mp3"), true, 1000, TSaveFailure::WriteFailed, Path("full.mp3"),
         "full.mp3: writing failed: No space left on device"},
        {Path("no/such/folder.mp3"), true, -1, TSaveFailure::CreateFailed, Path("no/such/folder.mp3"),
         "cannot be created: No such file or directory"},
        {Path("folder"), true, -1, TSaveFailure::OutputNotRegular, Path("folder"), "folder: is a folder"},
        {"/dev/null", true, -1, TSaveFailure::OutputNotRegular, "/dev/null", "not a regular file"},
        {Path("existing.mp3"), false, -1, TSaveFailure::OutputExists, Path("existing.mp3"), "file exists"},
        {Source, true, -1, TSaveFailure::OutputIsSource, Source, "is the source file"},
    };
    if (::geteuid() != 0) { // permissions do not hold back root
        std::filesystem::create_directory(Path("read-only"));
        std::filesystem::permissions(Path("read-only"),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        Cases.push_back({Path("read-only/out.mp3"), true, -1, TSaveFailure::CreateFailed,
                         Path("read-only/out.mp3"), "cannot be created: Permission denied"});
    }
    const std::vector<std::string> Before = Entries(Folder);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.OutFileName);
        TSaveResult Result;
        {
            const TFullDisk Disk(Case.DiskBytes);
            Result = SaveTo(Case.OutFileName, Case.Replace);
        }
        EXPECT_EQ(Result.Error.What, Case.What);
        EXPECT_EQ(Result.Error.FileName, Case.FileName);
        EXPECT_NE(Result.Error.Text().find(Case.Words), std::string::npos) << Result.Error.Text();
        EXPECT_EQ(Entries(Folder), Before);
    }
    EXPECT_EQ(ReadFile(Path("existing.mp3")), TBytes(5, 1));

    // The source: gone, and cut short under the engine's feet.
    const TBytes Whole = Frames(20);
    WriteFile("in.mp3", TBytes(Whole.begin(), Whole.begin() + 3000));
    const TSaveResult Short = SaveTo(Path("out.mp3"), true);
    EXPECT_EQ(Short.Error.What, TSaveFailure::ReadFailed);
    EXPECT_EQ(Short.Error.FileName, Source);
    EXPECT_NE(Short.Error.Text().find("in.mp3: reading failed: the file ends early"), std::string::npos)
        << Short.Error.Text();
    std::filesystem::remove(Source);
    const TSaveResult Gone = SaveTo(Path("out.mp3"), true);
    EXPECT_EQ(Gone.Error.What, TSaveFailure::SourceGone);
    EXPECT_EQ(Gone.Error.FileName, Source);
    EXPECT_FALSE(std::filesystem::exists(Path("out.mp3")));
}

// The façade keeps its long-standing answers: false for the refusals, the stream
// errors thrown for a failed copy.
TEST_F(OutputCommit, SaveSegmentKeepsItsAnswers) {
    Engine->LoadFile(WriteFile("in.mp3", Frames(20)));
    EXPECT_FALSE(Engine->SaveSegment(0, 100, Path("no/such/out.mp3"), NoTag(), TotalBytes, TotalMs));
    {
        const TFullDisk Disk(100);
        EXPECT_THROW(Engine->SaveSegment(0, 100000, Path("out.mp3"), NoTag(), TotalBytes, TotalMs),
                     EWriteError);
    }
    const TBytes Whole = Frames(20);
    WriteFile("in.mp3", TBytes(Whole.begin(), Whole.begin() + 3000));
    EXPECT_THROW(Engine->SaveSegment(0, 100000, Path("out.mp3"), NoTag(), TotalBytes, TotalMs), EReadError);
    EXPECT_FALSE(std::filesystem::exists(Path("out.mp3")));
}

} // namespace
