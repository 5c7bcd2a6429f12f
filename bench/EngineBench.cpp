// Measures the engine on large synthetic files (128 kbit/s, 44100 Hz, stereo frames):
// SaveSegment of the whole file and of its last minute, each against cp of the same
// file in the same run, LoadFile, and peak memory of a child process that analyses and
// cuts a 1-hour and a 10-hour file.
//
// Usage: clipvane_bench [folder]   (default: $TMPDIR or /tmp; needs about 1.3 GB there)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchFile.h"
#include "Mp3Analysis.h"

extern char** environ;

namespace {

constexpr int Rounds = 7;

double SecondsOf(const std::function<void()>& Work) {
    const auto Start = std::chrono::steady_clock::now();
    Work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void RunCp(const std::string& From, const std::string& To) {
    const char* Arguments[] = {"cp", From.c_str(), To.c_str(), nullptr};
    pid_t Child = 0;
    if (posix_spawnp(&Child, "cp", nullptr, nullptr, const_cast<char**>(Arguments), environ) != 0) {
        std::perror("cp");
        std::exit(1);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
        std::fprintf(stderr, "cp failed\n");
        std::exit(1);
    }
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

bool Save(TMp3Analysis& Engine, int32_t StartMs, int32_t EndMs, const std::string& Out) {
    int64_t TotalBytes = 0;
    int64_t TotalMs = 0;
    return Engine.SaveSegment(StartMs, EndMs, Out, TID3v1Tag{}, TotalBytes, TotalMs);
}

// cp and the engine's copy, alternated, median of Rounds each.
void CompareWithCp(const char* What, const std::string& Source, const std::string& Folder,
                   const std::function<void(const std::string&)>& EngineWork) {
    std::vector<double> CpSeconds;
    std::vector<double> EngineSeconds;
    const std::string CpOut = Folder + "/cp-out.mp3";
    const std::string EngineOut = Folder + "/engine-out.mp3";
    for (int Round = 0; Round < Rounds; ++Round) {
        std::filesystem::remove(CpOut);
        std::filesystem::remove(EngineOut);
        CpSeconds.push_back(SecondsOf([&] { RunCp(Source, CpOut); }));
        EngineSeconds.push_back(SecondsOf([&] { EngineWork(EngineOut); }));
    }
    std::filesystem::remove(CpOut);
    std::filesystem::remove(EngineOut);
    const double Cp = Median(CpSeconds);
    const double Engine = Median(EngineSeconds);
    std::printf("%-34s %8.1f ms   cp %8.1f ms   ratio %.2f\n", What, Engine * 1000, Cp * 1000, Engine / Cp);
}

// Peak resident memory (KB) of a child that loads the file and cuts all of it and its
// last minute.
long PeakKilobytes(const std::string& Source, int32_t LengthMs, const std::string& Folder) {
    const pid_t Child = fork();
    if (Child == 0) {
        TMp3Analysis Engine(Source);
        const bool Ok = Engine.Info.Valid && Save(Engine, 0, LengthMs, Folder + "/rss-out.mp3") &&
                        Save(Engine, LengthMs - 60000, LengthMs, Folder + "/rss-out.mp3");
        _exit(Ok ? 0 : 1);
    }
    int Status = 0;
    struct rusage Usage {};
    wait4(Child, &Status, 0, &Usage);
    std::filesystem::remove(Folder + "/rss-out.mp3");
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) std::fprintf(stderr, "child failed\n");
    return Usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    const char* Tmp = std::getenv("TMPDIR");
    const std::string Base = argc > 1 ? argv[1] : (Tmp != nullptr ? Tmp : "/tmp");
    std::string Template = Base + "/clipvane-bench-XXXXXX";
    if (mkdtemp(Template.data()) == nullptr) {
        std::perror(Template.c_str());
        return 1;
    }
    const std::string Folder = Template;
    const std::string OneHour = Folder + "/1h.mp3";
    const std::string TenHours = Folder + "/10h.mp3";

    std::printf("Making files in %s ...\n", Folder.c_str());
    const int32_t OneHourMs = WriteBenchFile(OneHour, 1);
    const int32_t TenHoursMs = WriteBenchFile(TenHours, 10);
    std::printf("1 h: %.1f MB, 10 h: %.1f MB\n\n", std::filesystem::file_size(OneHour) / 1e6,
                std::filesystem::file_size(TenHours) / 1e6);

    // Warm the page cache so that cp and the engine meet the same conditions.
    RunCp(OneHour, Folder + "/warm.mp3");
    std::filesystem::remove(Folder + "/warm.mp3");

    TMp3Analysis Engine(OneHour);
    CompareWithCp("SaveSegment, whole 1 h file", OneHour, Folder,
                  [&](const std::string& Out) { Save(Engine, 0, OneHourMs, Out); });
    CompareWithCp("SaveSegment, last minute of 1 h", OneHour, Folder,
                  [&](const std::string& Out) { Save(Engine, OneHourMs - 60000, OneHourMs, Out); });

    std::vector<double> LoadSeconds;
    for (int Round = 0; Round < Rounds; ++Round)
        LoadSeconds.push_back(SecondsOf([&] { Engine.LoadFile(OneHour); }));
    std::printf("%-34s %8.3f ms\n", "LoadFile, 1 h file", Median(LoadSeconds) * 1000);

    const long OneHourPeak = PeakKilobytes(OneHour, OneHourMs, Folder);
    const long TenHoursPeak = PeakKilobytes(TenHours, TenHoursMs, Folder);
    std::printf("%-34s %8ld KB (1 h)   %8ld KB (10 h)\n", "Peak RSS, load + two cuts", OneHourPeak,
                TenHoursPeak);

    std::filesystem::remove_all(Folder);
    return 0;
}
