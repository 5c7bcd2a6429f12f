// Measures the loudness picture: LoadFile of a one-hour and a ten-hour file with and
// without the frames' loudness (back to back, median of the rounds' ratios), the decoded peaks
// of a real encoded hour against `mpg123 -t` of the same file, the longest stall of an
// event loop while a worker decodes and reports, and the memory of the picture for ten
// hours.
// Prints figures; no test.
//
// Usage: clipvane_wave_bench [folder]   (default: $TMPDIR or /tmp; needs about 700 MB
// there, and lame and mpg123 on the PATH for the decode figures)

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#ifdef CLIPVANE_BENCH_EVENT_LOOP
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>
#endif

#include "BenchFile.h"
#include "DecodedPeaks.h"
#include "Mp3Analysis.h"

extern char** environ;

namespace {

double SecondsOf(const std::function<void()>& Work) {
    const auto Start = std::chrono::steady_clock::now();
    Work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

// Runs a program with its output to /dev/null; its wall time, or a negative one when it failed.
double RunSeconds(const std::vector<std::string>& Words) {
    std::vector<char*> Argv;
    for (const std::string& Word : Words)
        Argv.push_back(const_cast<char*>(Word.c_str()));
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t Child = 0;
    const auto Start = std::chrono::steady_clock::now();
    const int Spawned = posix_spawnp(&Child, Argv[0], &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Spawned != 0) return -1;
    int Status = 0;
    waitpid(Child, &Status, 0);
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0 ? Seconds : -1;
}

// A minute of tone bursts and pauses, encoded by lame without a header frame, then
// repeated into an hour: real frames whose bit reservoir starts afresh at each minute.
bool MakeEncodedHour(const std::string& Folder, const std::string& Hour) {
    const std::string Pcm = Folder + "/minute.pcm";
    const std::string Minute = Folder + "/minute.mp3";
    {
        std::ofstream Out(Pcm, std::ios::binary);
        constexpr int Rate = 44100;
        for (int Sample = 0; Sample < 60 * Rate; ++Sample) {
            const double Seconds = static_cast<double>(Sample) / Rate;
            const bool Pause = std::fmod(Seconds, 5.0) > 4.0;
            const double Value =
                Pause ? 0.0
                      : 0.25 * std::sin(2 * M_PI * 220 * Seconds) + 0.1 * std::sin(2 * M_PI * 1375 * Seconds);
            const int16_t Left = static_cast<int16_t>(Value * 32767);
            const int16_t Right = static_cast<int16_t>(Value * 0.8 * 32767);
            Out.write(reinterpret_cast<const char*>(&Left), 2);
            Out.write(reinterpret_cast<const char*>(&Right), 2);
        }
    }
    if (RunSeconds({"lame", "--quiet", "-r", "-s", "44.1", "--signed", "--little-endian", "--bitwidth", "16",
                    "-b", "128", "-t", Pcm, Minute}) < 0)
        return false;
    std::ifstream In(Minute, std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    std::ofstream Out(Hour, std::ios::binary);
    for (int Copy = 0; Copy < 60; ++Copy)
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    std::filesystem::remove(Pcm);
    std::filesystem::remove(Minute);
    return true;
}

double CpuSecondsOfThisThread() {
    struct rusage Usage {};
    getrusage(RUSAGE_THREAD, &Usage);
    return static_cast<double>(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
           static_cast<double>(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
}

// The two LoadFiles run back to back in each round, in turns first, and the ratio is the
// median of the rounds' own ratios: the machine's speed drifts over seconds, and a ratio of
// two medians taken apart mixes that drift into the figure.
void LoadFileFigures(const std::string& File, const char* What, int LoadRounds) {
    TMp3Analysis Engine;
    const auto TimedLoad = [&](bool CollectLoudness) {
        Engine.SetCollectLoudness(CollectLoudness);
        return SecondsOf([&] { Engine.LoadFile(File); });
    };
    // The first loads of each kind reserve the memory later loads reuse.
    TimedLoad(true);
    TimedLoad(false);
    std::vector<double> Without;
    std::vector<double> With;
    std::vector<double> Ratios;
    for (int Round = 0; Round < LoadRounds; ++Round) {
        const bool WithFirst = Round % 2 == 0;
        const double First = TimedLoad(WithFirst);
        const double Second = TimedLoad(!WithFirst);
        With.push_back(WithFirst ? First : Second);
        Without.push_back(WithFirst ? Second : First);
        Ratios.push_back(With.back() / Without.back());
    }
    std::printf("%-40s %8.2f ms   without %8.2f ms   ratio %.2f\n", What, Median(With) * 1000,
                Median(Without) * 1000, Median(Ratios));
}

void MemoryFigures(const std::string& TenHours) {
    TMp3Analysis Engine;
    Engine.LoadFile(TenHours);
    const TDecodedPeaks Peaks(Engine.Info.TotalSamples);
    const double FrameMb = static_cast<double>(Engine.FrameLoudness().Bytes()) / 1e6;
    const double PeaksMb = static_cast<double>(Peaks.Bytes()) / 1e6;
    std::printf("%-40s %8.1f MB   (frames %.1f MB, %lld; decoded %.1f MB, %lld blocks of %d samples)\n",
                "Waveform data, 10 h", FrameMb + PeaksMb, FrameMb,
                static_cast<long long>(Engine.FrameLoudness().Frames()), PeaksMb,
                static_cast<long long>(Peaks.Blocks()), Peaks.BlockSamples());
}

void DecodeFigures(const std::string& Hour) {
    TMp3Analysis Engine;
    Engine.LoadFile(Hour);
    std::vector<double> Ours;
    std::vector<double> OursCpu;
    std::vector<double> Theirs;
    for (int Round = 0; Round < 3; ++Round) {
        TDecodedPeaks Peaks(Engine.Info.TotalSamples);
        std::atomic<bool> Cancel{false};
        const double CpuBefore = CpuSecondsOfThisThread();
        Ours.push_back(SecondsOf([&] { DecodePeaks(PeakSourceOf(Engine.Info), Peaks, Cancel); }));
        OursCpu.push_back(CpuSecondsOfThisThread() - CpuBefore);
        Theirs.push_back(RunSeconds({"mpg123", "-q", "-t", Hour}));
    }
    std::printf("%-40s %8.2f s    mpg123 -t %8.2f s   ratio %.2f   (our CPU %.2f s)\n", "Decoded peaks, 1 h",
                Median(Ours), Median(Theirs), Median(Ours) / Median(Theirs), Median(OursCpu));
}

#ifdef CLIPVANE_BENCH_EVENT_LOOP
// An event loop that ticks every 5 ms and takes the worker's progress by queued calls,
// as the window does; prints the longest gap between two ticks.
void EventLoopFigures(const std::string& Hour) {
    int Argc = 1;
    char Name[] = "clipvane_wave_bench";
    char* Argv[] = {Name, nullptr};
    QCoreApplication App(Argc, Argv);
    TMp3Analysis Engine;
    Engine.LoadFile(Hour);
    QElapsedTimer Clock;
    Clock.start();
    qint64 LastTick = 0;
    qint64 LongestGap = 0;
    int Reports = 0;
    QTimer Ticker;
    QObject::connect(&Ticker, &QTimer::timeout, [&] {
        const qint64 Now = Clock.elapsed();
        LongestGap = std::max(LongestGap, Now - LastTick);
        LastTick = Now;
    });
    Ticker.start(5);
    TPeakWorker Worker(
        PeakSourceOf(Engine.Info),
        [&](int64_t) {
            QMetaObject::invokeMethod(
                &App, [&] { ++Reports; }, Qt::QueuedConnection);
        },
        [&](const TDecodeResult&) {
            QMetaObject::invokeMethod(
                &App, [&] { App.quit(); }, Qt::QueuedConnection);
        });
    LastTick = Clock.elapsed();
    App.exec();
    std::printf("%-40s %8lld ms   (%d progress reports in %.1f s)\n", "Event loop, longest stall in decode",
                static_cast<long long>(LongestGap), Reports, static_cast<double>(Clock.elapsed()) / 1000);
}
#endif

} // namespace

int main(int argc, char** argv) {
    const char* Tmp = std::getenv("TMPDIR");
    const std::string Base = argc > 1 ? argv[1] : (Tmp != nullptr ? Tmp : "/tmp");
    std::string Template = Base + "/clipvane-wave-bench-XXXXXX";
    if (mkdtemp(Template.data()) == nullptr) {
        std::perror(Template.c_str());
        return 1;
    }
    const std::string Folder = Template;
    std::printf("Making files in %s ...\n", Folder.c_str());
    const std::string OneHour = Folder + "/1h.mp3";
    WriteBenchFile(OneHour, 1);
    LoadFileFigures(OneHour, "LoadFile 1 h, frame loudness collected", 101);
    std::filesystem::remove(OneHour);

    const std::string TenHours = Folder + "/10h.mp3";
    WriteBenchFile(TenHours, 10);
    LoadFileFigures(TenHours, "LoadFile 10 h, frame loudness collected", 31);
    MemoryFigures(TenHours);
    std::filesystem::remove(TenHours);

    const std::string Encoded = Folder + "/encoded-1h.mp3";
    if (MakeEncodedHour(Folder, Encoded)) {
        DecodeFigures(Encoded);
#ifdef CLIPVANE_BENCH_EVENT_LOOP
        EventLoopFigures(Encoded);
#endif
    } else {
        std::printf("lame is not installed: no decode figures\n");
    }
    std::filesystem::remove_all(Folder);
    return 0;
}
