// Measures fades and volume steps on an hour of real Layer III audio (a committed test
// file's frames repeated): SaveSegment of the whole hour with 5-second fades and a volume
// step against the same cut without them, and the loudness measurement of the hour
// against mpg123 -t (a decode to nowhere) of the same file. Prints figures; no test.
//
// Usage: clipvane_gain_bench [folder]   (default: $TMPDIR or /tmp; needs about 70 MB there)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "Loudness.h"
#include "Mp3Analysis.h"
#include "Mp3Header.h"

extern char** environ;

namespace {

constexpr int Rounds = 7;

struct TTimes {
    double Seconds = 0;
    double CpuSeconds = 0; // user and system: steadier than the clock on a busy machine
};

double CpuNow() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return static_cast<double>(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
           static_cast<double>(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
}

TTimes Measure(const std::function<void()>& Work) {
    const double Cpu = CpuNow();
    const auto Start = std::chrono::steady_clock::now();
    Work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(), CpuNow() - Cpu};
}

TTimes Median(std::vector<TTimes> Values) {
    std::vector<double> Wall;
    std::vector<double> Cpu;
    for (const TTimes& Value : Values) {
        Wall.push_back(Value.Seconds);
        Cpu.push_back(Value.CpuSeconds);
    }
    std::sort(Wall.begin(), Wall.end());
    std::sort(Cpu.begin(), Cpu.end());
    return {Wall[Wall.size() / 2], Cpu[Cpu.size() / 2]};
}

// The audio frames of a committed file (its header frame left out), repeated for Hours:
// every frame decodes, and the joins need nothing from the frames before them (each
// repetition starts as the encoder started, with an empty reservoir).
void WriteHourFile(const std::string& FileName, int Hours) {
    std::ifstream In(std::string(CLIPVANE_TEST_DATA_DIR) + "/mpeg1-44k-stereo.mp3", std::ios::binary);
    const std::vector<uint8_t> Source(std::istreambuf_iterator<char>(In), {});
    TFrameHeader Header;
    if (Source.size() < 4 || !DecodeFrameHeader(Source.data(), Header)) {
        std::fprintf(stderr, "the committed test file is missing\n");
        std::exit(1);
    }
    const std::vector<uint8_t> Audio(Source.begin() + Header.FrameBytes, Source.end());
    const double AudioSeconds = static_cast<double>(Audio.size()) * 8 / 64000;
    std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
    for (int Copy = 0; Copy < static_cast<int>(Hours * 3600 / AudioSeconds) + 1; ++Copy)
        Out.write(reinterpret_cast<const char*>(Audio.data()), static_cast<std::streamsize>(Audio.size()));
}

TTimes TimeCut(TMp3Analysis& Engine, const TGainSettings& Gain, const std::string& Out) {
    std::vector<TTimes> Times;
    Engine.Gain = Gain;
    for (int Round = 0; Round < Rounds; ++Round) {
        std::filesystem::remove(Out);
        Times.push_back(Measure([&] {
            int64_t TotalBytes = 0;
            int64_t TotalMs = 0;
            if (!Engine.SaveSegment(0, static_cast<int32_t>(Engine.Info.Length), Out, TID3v1Tag{}, TotalBytes,
                                    TotalMs))
                std::fprintf(stderr, "the cut failed\n");
        }));
    }
    std::filesystem::remove(Out);
    return Median(Times);
}

// mpg123 -t -q FILE: wall and the child's processor time; false when mpg123 is missing.
bool TimeMpg123(const std::string& FileName, TTimes& Times) {
    const char* Arguments[] = {"mpg123", "-t", "-q", FileName.c_str(), nullptr};
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    const auto Start = std::chrono::steady_clock::now();
    pid_t Child = 0;
    const int Spawned =
        posix_spawnp(&Child, "mpg123", &Actions, nullptr, const_cast<char**>(Arguments), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Spawned != 0) return false;
    int Status = 0;
    rusage Usage{};
    wait4(Child, &Status, 0, &Usage);
    Times.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    Times.CpuSeconds = static_cast<double>(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
                       static_cast<double>(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* Tmp = std::getenv("TMPDIR");
    const std::string Base = argc > 1 ? argv[1] : (Tmp != nullptr ? Tmp : "/tmp");
    std::string Template = Base + "/clipvane-gain-bench-XXXXXX";
    if (mkdtemp(Template.data()) == nullptr) {
        std::perror(Template.c_str());
        return 1;
    }
    const std::string Folder = Template;
    const std::string Hour = Folder + "/1h.mp3";
    WriteHourFile(Hour, 1);
    std::printf("1 h of 64 kbit/s stereo Layer III: %.1f MB\n\n", std::filesystem::file_size(Hour) / 1e6);

    TMp3Analysis Engine(Hour);
    const std::string Out = Folder + "/out.mp3";
    const TTimes Plain = TimeCut(Engine, {}, Out);
    const TTimes Fades = TimeCut(Engine, {0, 5.0, 5.0}, Out);
    const TTimes Stepped = TimeCut(Engine, {-2, 5.0, 5.0}, Out);
    const auto Line = [&](const char* What, const TTimes& Times) {
        std::printf("%-44s %8.1f ms (cpu %8.1f ms)   ratio %.2f (cpu %.2f)\n", What, Times.Seconds * 1000,
                    Times.CpuSeconds * 1000, Times.Seconds / Plain.Seconds,
                    Times.CpuSeconds / std::max(Plain.CpuSeconds, 1e-6));
    };
    Line("cut of the hour, plain", Plain);
    Line("cut of the hour, 5 s fades", Fades);
    Line("cut of the hour, 5 s fades and -3 dB", Stepped);
    std::printf("(ratio: against the plain cut)\n\n");

    // The loudness of the hour against mpg123 -t, alternated, median of a few rounds.
    std::vector<TTimes> Ours;
    std::vector<TTimes> Theirs;
    double Lufs = 0.0;
    bool HaveMpg123 = true;
    for (int Round = 0; Round < 3 && HaveMpg123; ++Round) {
        TTimes Mpg123;
        HaveMpg123 = TimeMpg123(Hour, Mpg123);
        Theirs.push_back(Mpg123);
        Ours.push_back(Measure([&] { Lufs = MeasureLoudness(Engine.Info)->Whole().IntegratedLufs; }));
    }
    const TTimes Measured = Median(Ours);
    std::printf("%-44s %8.1f ms (cpu %8.1f ms)   %.1f LUFS\n", "loudness of the hour",
                Measured.Seconds * 1000, Measured.CpuSeconds * 1000, Lufs);
    if (HaveMpg123) {
        const TTimes Mpg123 = Median(Theirs);
        std::printf("%-44s %8.1f ms (cpu %8.1f ms)   ratio %.2f (cpu %.2f)\n", "mpg123 -t of the hour",
                    Mpg123.Seconds * 1000, Mpg123.CpuSeconds * 1000, Measured.Seconds / Mpg123.Seconds,
                    Measured.CpuSeconds / std::max(Mpg123.CpuSeconds, 1e-6));
        std::printf("(ratio: the loudness against mpg123 -t)\n");
    } else {
        std::printf("mpg123 is not installed: no comparison (scripts/install-deps.sh --bench)\n");
    }

    std::filesystem::remove_all(Folder);
    return 0;
}
