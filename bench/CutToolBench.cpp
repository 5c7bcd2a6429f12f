// Measures clipvane-cut as a whole process, warm cache, on a generated one-hour file
// (128 kbit/s, 44100 Hz, stereo frames, laid out as clipvane_bench's): a cut of the
// whole hour against cp of the file in the same run (and against mp3splt when it is
// installed), info of the file, and the peak memory of each; the hour split into 60
// pieces by --every 60 against mp3splt -t 1.0, with the bytes the split reads; and 500
// files of 30 s trimmed by 2 s in one process against one mp3splt process. Prints
// figures; no test.
//
// Usage: clipvane_cut_bench [folder]   (default: $TMPDIR or /tmp; needs about 600 MB there)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchFile.h"

extern char** environ;

namespace {

constexpr int Rounds = 7;

struct TRun {
    double Seconds = 0;
    double CpuSeconds = 0; // user and system time: steadier than the clock on a busy machine
    long PeakKb = 0;
    bool Ok = false;
    int64_t ReadBytes = -1;  // rchar of /proc/PID/io: bytes read by read, pread, copy_file_range...
    int64_t WriteBytes = -1; // wchar: bytes written, copy_file_range's included
};

// A field of the process's /proc/PID/io ("rchar", "wchar"), read while it is a zombie
// (ended, not yet reaped): -1 when unknown.
int64_t IoCountOf(pid_t Process, const char* Field) {
    std::FILE* Io = std::fopen(("/proc/" + std::to_string(Process) + "/io").c_str(), "r");
    if (Io == nullptr) return -1;
    const std::string Format = std::string(Field) + ": %lld";
    long long Count = -1;
    char Line[256];
    while (std::fgets(Line, sizeof Line, Io) != nullptr)
        if (std::sscanf(Line, Format.c_str(), &Count) == 1) break;
    std::fclose(Io);
    return Count;
}

// Runs the program (searched on the PATH when it has no slash), output to /dev/null.
TRun Run(const std::vector<std::string>& Words) {
    std::vector<char*> Argv;
    for (const std::string& Word : Words)
        Argv.push_back(const_cast<char*>(Word.c_str()));
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    TRun Result;
    const auto Start = std::chrono::steady_clock::now();
    pid_t Child = 0;
    if (posix_spawnp(&Child, Argv[0], &Actions, nullptr, Argv.data(), environ) != 0) return Result;
    siginfo_t Ended{};
    waitid(P_PID, static_cast<id_t>(Child), &Ended, WEXITED | WNOWAIT);
    Result.ReadBytes = IoCountOf(Child, "rchar");
    Result.WriteBytes = IoCountOf(Child, "wchar");
    int Status = 0;
    rusage Usage{};
    wait4(Child, &Status, 0, &Usage);
    Result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    Result.PeakKb = Usage.ru_maxrss;
    Result.CpuSeconds = static_cast<double>(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
                        static_cast<double>(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
    Result.Ok = WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
    posix_spawn_file_actions_destroy(&Actions);
    return Result;
}

// The median time and the largest peak memory of Rounds runs, after one warm-up run.
TRun Measure(const std::vector<std::string>& Words, const std::string& Remove = {}) {
    std::vector<double> Seconds;
    std::vector<double> CpuSeconds;
    TRun Summary;
    Summary.Ok = true;
    for (int Round = 0; Round <= Rounds; ++Round) {
        if (!Remove.empty()) std::filesystem::remove_all(Remove);
        if (!Remove.empty() && Remove.back() == '/') std::filesystem::create_directories(Remove);
        const TRun One = Run(Words);
        Summary.Ok = Summary.Ok && One.Ok;
        if (Round == 0) continue;
        Seconds.push_back(One.Seconds);
        CpuSeconds.push_back(One.CpuSeconds);
        Summary.PeakKb = std::max(Summary.PeakKb, One.PeakKb);
    }
    std::sort(Seconds.begin(), Seconds.end());
    Summary.Seconds = Seconds[Seconds.size() / 2];
    std::sort(CpuSeconds.begin(), CpuSeconds.end());
    Summary.CpuSeconds = CpuSeconds[CpuSeconds.size() / 2];
    return Summary;
}

// The bench file with its tag replaced by a real ID3v2.3 tag holding a title, TLEN and a
// 1 MB cover picture, as podcasts and albums carry: each cut renders and writes it.
void WriteCoverFile(const std::string& Source, const std::string& FileName) {
    const auto Frame = [](const char* Id, const std::vector<uint8_t>& Body) {
        std::vector<uint8_t> Bytes(Id, Id + 4);
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            Bytes.push_back(static_cast<uint8_t>(Body.size() >> Shift));
        Bytes.insert(Bytes.end(), {0, 0});
        Bytes.insert(Bytes.end(), Body.begin(), Body.end());
        return Bytes;
    };
    std::vector<uint8_t> Picture = {0, 'i', 'm', 'a', 'g', 'e', '/', 'j', 'p', 'e', 'g', 0, 3, 0};
    for (uint32_t Index = 0; Index < 1024 * 1024; ++Index)
        Picture.push_back(static_cast<uint8_t>(Index * 2654435761u >> 24));
    std::vector<uint8_t> Body = Frame("TIT2", {0, 'A', 'n', ' ', 'h', 'o', 'u', 'r'});
    const std::vector<uint8_t> Length = Frame("TLEN", {0, '3', '6', '0', '0', '0', '0', '0'});
    const std::vector<uint8_t> Cover = Frame("APIC", Picture);
    Body.insert(Body.end(), Length.begin(), Length.end());
    Body.insert(Body.end(), Cover.begin(), Cover.end());
    Body.resize(Body.size() + 1024, 0);
    std::vector<uint8_t> Tag = {'I', 'D', '3', 3, 0, 0};
    for (int Shift = 21; Shift >= 0; Shift -= 7)
        Tag.push_back(static_cast<uint8_t>((Body.size() >> Shift) & 0x7F));
    Tag.insert(Tag.end(), Body.begin(), Body.end());

    std::FILE* In = std::fopen(Source.c_str(), "rb");
    std::FILE* Out = std::fopen(FileName.c_str(), "wb");
    if (In == nullptr || Out == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", FileName.c_str());
        std::exit(1);
    }
    std::fwrite(Tag.data(), 1, Tag.size(), Out);
    std::fseek(In, 4096 + 10, SEEK_SET); // past the bench file's own tag
    std::vector<char> Buffer(1 << 20);
    for (size_t Read; (Read = std::fread(Buffer.data(), 1, Buffer.size(), In)) > 0;)
        std::fwrite(Buffer.data(), 1, Read, Out);
    std::fclose(In);
    std::fclose(Out);
}

bool OnPath(const std::string& Program) {
    return Run({"sh", "-c", "command -v " + Program}).Ok;
}

void Print(const char* What, const TRun& Result) {
    std::printf("%-38s %9.2f ms  (cpu %7.2f ms)  peak %6.1f MB%s\n", What, Result.Seconds * 1000,
                Result.CpuSeconds * 1000, Result.PeakKb / 1024.0, Result.Ok ? "" : "  (FAILED)");
}

// A real encoded hour for the decoders: a minute of tone bursts with pauses, encoded by
// lame without a header frame, repeated. False when lame is missing.
bool MakeEncodedHour(const std::filesystem::path& Folder, const std::string& Hour) {
    if (!OnPath("lame")) return false;
    const std::string Pcm = (Folder / "minute.pcm").string();
    const std::string Minute = (Folder / "minute.mp3").string();
    {
        std::ofstream Out(Pcm, std::ios::binary);
        constexpr int Rate = 44100;
        for (int Sample = 0; Sample < 60 * Rate; ++Sample) {
            const double Seconds = static_cast<double>(Sample) / Rate;
            const double Value =
                std::fmod(Seconds, 5.0) > 4.0 ? 0.0 : 0.3 * std::sin(2 * M_PI * 220 * Seconds);
            const int16_t Both[2] = {static_cast<int16_t>(Value * 32767),
                                     static_cast<int16_t>(Value * 32767)};
            Out.write(reinterpret_cast<const char*>(Both), sizeof Both);
        }
    }
    if (!Run({"lame", "--quiet", "-r", "-s", "44.1", "--signed", "--little-endian", "--bitwidth", "16", "-b",
              "128", "-t", Pcm, Minute})
             .Ok)
        return false;
    std::ifstream In(Minute, std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    std::ofstream Out(Hour, std::ios::binary);
    for (int Copy = 0; Copy < 60; ++Copy)
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    return true;
}

// Pauses of an encoded hour: decoded against mpg123 -t and mp3splt's silence mode (which
// decodes too), and from the frames alone (--fast) against info.
void PausesFigures(const std::filesystem::path& Folder, const std::string& Tool) {
    const std::string Hour = (Folder / "encoded-hour.mp3").string();
    if (!MakeEncodedHour(Folder, Hour)) {
        std::printf("lame is not installed: no pauses figures\n");
        return;
    }
    const TRun Pauses = Measure({Tool, "pauses", Hour});
    const TRun Fast = Measure({Tool, "pauses", "--fast", Hour});
    const TRun Info = Measure({Tool, "info", Hour});
    Print("clipvane-cut pauses, encoded hour", Pauses);
    Print("clipvane-cut pauses --fast", Fast);
    Print("clipvane-cut info, same file", Info);
    std::printf("%-38s %9.2f x info  (target: under 2)\n", "  --fast", Fast.Seconds / Info.Seconds);
    if (OnPath("mpg123")) {
        const TRun Decode = Measure({"mpg123", "-q", "-t", Hour});
        Print("mpg123 -t", Decode);
        std::printf("%-38s %9.2f x mpg123 -t\n", "  clipvane-cut pauses", Pauses.Seconds / Decode.Seconds);
    }
    if (OnPath("mp3splt")) {
        const TRun Splt = Measure({"mp3splt", "-q", "-s", "-P", "-d", Folder.string(), Hour});
        Print("mp3splt -s -P", Splt);
        std::printf("%-38s %9.2f x mp3splt (target: at most 0.5)\n", "  clipvane-cut pauses",
                    Pauses.Seconds / Splt.Seconds);
    }
}

} // namespace

int main(int ArgumentCount, char** Arguments) {
    const char* Tmp = std::getenv("TMPDIR");
    const std::filesystem::path Base = ArgumentCount > 1 ? Arguments[1] : Tmp ? Tmp : "/tmp";
    const std::filesystem::path Folder = Base / ("clipvane-cut-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder);
    const std::string Source = (Folder / "hour.mp3").string();
    const std::string Out = (Folder / "out.mp3").string();
    WriteBenchFile(Source, 1);
    const std::string Tool = CLIPVANE_CUT_BINARY;

    std::printf(
        "clipvane-cut, whole process, warm cache, %d rounds (median), one-hour 128 kbit/s file (%.1f MB)\n",
        Rounds, std::filesystem::file_size(Source) / 1e6);
    const TRun Copy = Measure({"cp", Source, Out}, Out);
    const TRun Cut = Measure({Tool, "cut", Source, "-o", Out}, Out);
    const TRun Info = Measure({Tool, "info", Source});
    const TRun Json = Measure({Tool, "info", "--json", Source});
    Print("cp of the file", Copy);
    Print("clipvane-cut cut, the whole hour", Cut);
    std::printf("%-38s %9.2f x cp    (target: at most 3)\n", "  ratio", Cut.Seconds / Copy.Seconds);
    Print("clipvane-cut info", Info);
    Print("clipvane-cut info --json", Json);
    std::printf("%-38s (targets: info under 20 ms, peak memory under 10 MB)\n", "");

    // The same hour behind a 1 MB cover picture, kept in the cut.
    const std::string Covered = (Folder / "hour-cover.mp3").string();
    WriteCoverFile(Source, Covered);
    const TRun CoverCopy = Measure({"cp", Covered, Out}, Out);
    const TRun CoverCut = Measure({Tool, "cut", Covered, "-o", Out}, Out);
    const TRun CoverInfo = Measure({Tool, "info", Covered});
    Print("cp of the file with a 1 MB cover", CoverCopy);
    Print("clipvane-cut cut, cover kept", CoverCut);
    std::printf("%-38s %9.2f x cp    (target: at most 1.5)\n", "  ratio",
                CoverCut.Seconds / CoverCopy.Seconds);
    Print("clipvane-cut info, 1 MB cover", CoverInfo);
    std::printf("%-38s %9.2f ms      (target: under 5 ms more than without it)\n", "  reading the tag adds",
                (CoverInfo.Seconds - Info.Seconds) * 1000);

    if (OnPath("mp3splt")) {
        // mp3splt writes into a folder, named from the time range: the whole hour.
        const TRun Split =
            Measure({"mp3splt", "-q", "-f", "-d", Folder.string(), "-o", "mp3splt-out", Source, "0.0", "EOF"},
                    (Folder / "mp3splt-out.mp3").string());
        Print("mp3splt, the whole hour", Split);
        std::printf("%-38s %9.2f x mp3splt (target: at most 0.25)\n", "  clipvane-cut cut",
                    Cut.Seconds / Split.Seconds);
    } else {
        std::printf("mp3splt is not installed: no comparison with it\n");
    }

    // The hour in 60 pieces of a minute.
    const std::string Pieces = (Folder / "pieces").string();
    const auto Clear = [](const std::string& Path) {
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    };
    std::vector<double> SplitSeconds, SplitCpu;
    TRun Every;
    for (int Round = 0; Round <= Rounds; ++Round) {
        Clear(Pieces);
        Every = Run({Tool, "split", Source, "--every", "60", "-d", Pieces});
        if (Round == 0) continue;
        SplitSeconds.push_back(Every.Seconds);
        SplitCpu.push_back(Every.CpuSeconds);
    }
    std::sort(SplitSeconds.begin(), SplitSeconds.end());
    std::sort(SplitCpu.begin(), SplitCpu.end());
    Every.Seconds = SplitSeconds[SplitSeconds.size() / 2];
    Every.CpuSeconds = SplitCpu[SplitCpu.size() / 2];
    Print("clipvane-cut split --every 60", Every);
    // rchar counts copy_file_range too, which moves the pieces' bytes inside the kernel;
    // what the process reads itself is rchar less those (wchar, less the few bytes of
    // header frames it writes itself).
    const double FileBytes = static_cast<double>(std::filesystem::file_size(Source));
    std::printf("%-38s %9.2f x the file's size (reads and kernel copies)\n",
                "  bytes read by the split (rchar)", static_cast<double>(Every.ReadBytes) / FileBytes);
    std::printf("%-38s %9.2f x the file's size (target: at most 1.1)\n", "  of them read by the process",
                static_cast<double>(Every.ReadBytes - Every.WriteBytes) / FileBytes);
    TRun SplitBySplt;
    if (OnPath("mp3splt")) {
        SplitBySplt = Measure({"mp3splt", "-q", "-t", "1.0", "-d", Pieces, Source});
        Print("mp3splt -t 1.0", SplitBySplt);
        std::printf("%-38s %9.2f x mp3splt (target: at most 0.33)\n", "  clipvane-cut split --every 60",
                    Every.Seconds / SplitBySplt.Seconds);
    }

    // 500 files of 30 s, each trimmed by its first 2 s, in one process.
    const std::string Many = (Folder / "many").string();
    const std::string Trimmed = (Folder / "trimmed").string();
    std::filesystem::create_directories(Many);
    std::vector<std::string> Files;
    // Real audio, which mp3splt takes (it refuses short files of the generated frames):
    // a 3-second test file ten times over.
    {
        std::ifstream Piece(CLIPVANE_TEST_DATA_DIR "/play-3s.mp3", std::ios::binary);
        const std::string Bytes((std::istreambuf_iterator<char>(Piece)), std::istreambuf_iterator<char>());
        std::ofstream Thirty(Many + "/000.mp3", std::ios::binary);
        for (int Copy = 0; Copy < 10; ++Copy)
            Thirty << Bytes;
    }
    for (int Index = 0; Index < 500; ++Index) {
        char Name[16];
        std::snprintf(Name, sizeof Name, "/%03d.mp3", Index);
        if (Index > 0) std::filesystem::copy_file(Many + "/000.mp3", Many + Name);
        Files.push_back(Many + Name);
    }
    std::vector<std::string> CutWords = {Tool, "cut", "--from", "2", "--force", "-d", Trimmed};
    CutWords.insert(CutWords.end(), Files.begin(), Files.end());
    // A fresh folder each round: replacing a file waits for the disk (fsync), making a new one does not.
    const TRun Batch = Measure(CutWords, Trimmed + "/");
    Print("clipvane-cut cut, 500 files in one run", Batch);
    if (OnPath("mp3splt")) {
        std::vector<std::string> SpltWords = {"mp3splt", "-q", "-f", "-d", Trimmed, "-o", "@f"};
        SpltWords.insert(SpltWords.end(), Files.begin(), Files.end());
        SpltWords.push_back("0.02");
        SpltWords.push_back("EOF");
        const TRun SpltBatch = Measure(SpltWords, Trimmed + "/");
        Print("mp3splt, 500 files in one run", SpltBatch);
        std::printf("%-38s %9.2f x mp3splt (target: at most 0.5)\n", "  clipvane-cut cut, 500 files",
                    Batch.Seconds / SpltBatch.Seconds);
    }

    PausesFigures(Folder, Tool);
    std::filesystem::remove_all(Folder);
    return 0;
}
