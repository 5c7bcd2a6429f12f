// The GStreamer player on real MP3 files, with a silent sink that keeps real time.

#include "MediaPlayer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string SilentSink = "fakesink sync=true";

std::string DataFile(const std::string& Name) {
    return std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name;
}

std::unique_ptr<TMediaPlayer> OpenPlayer(const std::string& Name) {
    auto Player = CreateGstMediaPlayer(SilentSink);
    Player->SetFileName(DataFile(Name));
    Player->Open();
    return Player;
}

// Polls the mode until the player stops, as the main window's timer does.
bool WaitUntilStopped(TMediaPlayer& Player, std::chrono::milliseconds Limit) {
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < Deadline) {
        if (Player.Mode() == TPlayerMode::Stopped) return true;
        std::this_thread::sleep_for(20ms);
    }
    return Player.Mode() == TPlayerMode::Stopped;
}

void ExpectNoDevice(TMediaPlayer& Player) {
    EXPECT_FALSE(Player.IsOpen());
    EXPECT_EQ(Player.Mode(), TPlayerMode::Stopped);
    EXPECT_EQ(Player.Position(), -1);
    EXPECT_EQ(Player.Length(), 0);
}

// A folder of its own for files made by a test, removed afterwards.
class TScratchDir {
public:
    TScratchDir() : Path(fs::temp_directory_path() / ("clipvane-player-" + std::to_string(::getpid()))) {
        fs::create_directories(Path);
    }
    ~TScratchDir() {
        std::error_code Ignored;
        fs::remove_all(Path, Ignored);
    }
    std::string Write(const std::string& Name, const std::string& Bytes) const {
        std::ofstream(Path / Name, std::ios::binary) << Bytes;
        return (Path / Name).string();
    }
    fs::path Path;
};

struct TLengthCase {
    const char* File;
    int32_t ExpectedMs;
};

class PlayerLength : public testing::TestWithParam<TLengthCase> {};

TEST_P(PlayerLength, OpensAndReportsThePlayLength) {
    auto Player = OpenPlayer(GetParam().File);
    EXPECT_TRUE(Player->IsOpen());
    EXPECT_EQ(Player->Mode(), TPlayerMode::Stopped);
    EXPECT_NEAR(Player->Length(), GetParam().ExpectedMs, 80);
    Player->Close();
    ExpectNoDevice(*Player);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PlayerLength,
                         testing::Values(TLengthCase{"mpeg1-44k-stereo.mp3", 1000},
                                         TLengthCase{"mpeg1-44k-stereo-id3v1.mp3", 1000},
                                         TLengthCase{"mpeg2-22k-mono.mp3", 1000},
                                         TLengthCase{"mpeg25-8k-mono.mp3", 1000},
                                         TLengthCase{"play-3s.mp3", 3000}),
                         [](const testing::TestParamInfo<TLengthCase>& Case) {
                             std::string Name = Case.param.File;
                             for (char& Letter : Name)
                                 if (!std::isalnum(static_cast<unsigned char>(Letter))) Letter = '_';
                             return Name;
                         });

TEST(Player, OpenFailureCarriesTheMediaTextAndLeavesNoDevice) {
    TScratchDir Scratch;
    const std::string Cases[] = {
        Scratch.Write("notes.mp3", "These are plain words, not audio.\n"),
        Scratch.Write("zeros.mp3", std::string(4096, '\0')),
        Scratch.Write("empty.mp3", ""),
        (Scratch.Path / "missing.mp3").string(),
        Scratch.Path.string(), // a folder
    };
    for (const std::string& Name : Cases) {
        SCOPED_TRACE(Name);
        auto Player = CreateGstMediaPlayer(SilentSink);
        // A device open before the failed open is closed as well.
        Player->SetFileName(DataFile("play-3s.mp3"));
        Player->Open();
        Player->SetFileName(Name);
        try {
            Player->Open();
            ADD_FAILURE() << "no error";
        } catch (const EMediaPlayerError& Error) {
            EXPECT_STRNE(Error.what(), "");
        }
        ExpectNoDevice(*Player);
    }
}

TEST(Player, UnknownAudioSinkIsAnOpenError) {
    auto Player = CreateGstMediaPlayer("no-such-sink-element");
    Player->SetFileName(DataFile("play-3s.mp3"));
    EXPECT_THROW(Player->Open(), EMediaPlayerError);
    ExpectNoDevice(*Player);
}

TEST(Player, WithNoDeviceEveryCallIsHarmless) {
    auto Player = CreateGstMediaPlayer(SilentSink);
    Player->Seek(100);
    Player->SetEndPos(200);
    Player->Play();
    Player->Close();
    ExpectNoDevice(*Player);
}

TEST(Player, SeekWaitsUntilThePositionIsReached) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Seek(1234);
    EXPECT_NEAR(Player->Position(), 1234, 2);
    EXPECT_EQ(Player->Mode(), TPlayerMode::Stopped);
}

TEST(Player, PlaysFromTheSeekPositionAndStopsAtTheEndPosition) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Seek(500);
    Player->SetEndPos(1000);
    const auto Started = std::chrono::steady_clock::now();
    Player->Play();
    EXPECT_LT(std::chrono::steady_clock::now() - Started, 300ms) << "Play must not wait for the end";
    EXPECT_EQ(Player->Mode(), TPlayerMode::Playing);

    std::this_thread::sleep_for(250ms);
    const int32_t Midway = Player->Position();
    EXPECT_GT(Midway, 600);
    EXPECT_LT(Midway, 1000);
    EXPECT_EQ(Player->Mode(), TPlayerMode::Playing);

    ASSERT_TRUE(WaitUntilStopped(*Player, 2s));
    EXPECT_GE(std::chrono::steady_clock::now() - Started, 450ms) << "the range must play in real time";
    EXPECT_TRUE(Player->IsOpen()) << "the device stays open at the end position";
    EXPECT_NEAR(Player->Position(), 1000, 50);

    // Stopped at the end, it can play another range.
    Player->Seek(2000);
    Player->SetEndPos(2100);
    Player->Play();
    EXPECT_EQ(Player->Mode(), TPlayerMode::Playing);
    ASSERT_TRUE(WaitUntilStopped(*Player, 2s));
}

TEST(Player, WithoutAnEndPositionPlaysToTheEndOfTheFile) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Seek(2750);
    Player->Play();
    EXPECT_EQ(Player->Mode(), TPlayerMode::Playing);
    ASSERT_TRUE(WaitUntilStopped(*Player, 2s));
    EXPECT_TRUE(Player->IsOpen());
}

TEST(Player, RefusedPlayRaisesNothingAndDoesNotPlay) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Seek(1000);
    Player->SetEndPos(500); // before the position
    EXPECT_NO_THROW(Player->Play());
    EXPECT_EQ(Player->Mode(), TPlayerMode::Stopped);
    EXPECT_TRUE(Player->IsOpen());

    Player->Seek(-5); // refused; the player stays where it stood
    EXPECT_NEAR(Player->Position(), 1000, 2);
}

TEST(Player, CloseStopsPlaybackAndReleasesTheFile) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Play();
    EXPECT_EQ(Player->Mode(), TPlayerMode::Playing);
    Player->Close();
    ExpectNoDevice(*Player);
    Player->Close();
    ExpectNoDevice(*Player);
}

TEST(Player, OpeningAgainStopsThePreviewOfTheFirstFile) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Play();
    EXPECT_EQ(Player->Mode(), TPlayerMode::Playing);
    Player->SetFileName(DataFile("mpeg2-22k-mono.mp3"));
    Player->Open();
    EXPECT_TRUE(Player->IsOpen());
    EXPECT_EQ(Player->Mode(), TPlayerMode::Stopped);
    EXPECT_NEAR(Player->Length(), 1000, 80);
    EXPECT_NEAR(Player->Position(), 0, 2);
}

// A file behind an ID3v2 tag of several megabytes (cover pictures): the player reads
// from the audio's first byte on and plays it as the file without the tag.
TEST(Player, PlaysTheAudioBehindAHugeTag) {
    const fs::path Path =
        fs::temp_directory_path() / ("clipvane-huge-tag-" + std::to_string(::getpid()) + ".mp3");
    const int64_t TagBytes = 10 + 3 * 1024 * 1024;
    {
        std::ofstream Out(Path, std::ios::binary);
        const uint32_t Body = static_cast<uint32_t>(TagBytes - 10);
        const char Header[10] = {'I',
                                 'D',
                                 '3',
                                 3,
                                 0,
                                 0,
                                 static_cast<char>((Body >> 21) & 0x7F),
                                 static_cast<char>((Body >> 14) & 0x7F),
                                 static_cast<char>((Body >> 7) & 0x7F),
                                 static_cast<char>(Body & 0x7F)};
        Out.write(Header, sizeof Header);
        Out << std::string(Body, '\x20');
        std::ifstream In(DataFile("play-3s.mp3"), std::ios::binary);
        Out << In.rdbuf();
    }
    auto Player = CreateGstMediaPlayer(SilentSink);
    Player->SetFileName(Path.string());
    Player->SetAudioStart(TagBytes);
    Player->Open();
    EXPECT_NEAR(Player->Length(), 3030, 80);
    Player->Seek(2000);
    EXPECT_NEAR(Player->Position(), 2000, 2);
    Player->SetEndPos(2300);
    Player->Play();
    EXPECT_EQ(Player->Mode(), TPlayerMode::Playing);
    ASSERT_TRUE(WaitUntilStopped(*Player, 2s));
    EXPECT_NEAR(Player->Position(), 2300, 50);
    Player->Close();
    ExpectNoDevice(*Player);
    fs::remove(Path);
}

TEST(Player, DestroyingAPlayingPlayerStopsIt) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Play();
    EXPECT_NO_THROW(Player.reset());
}

} // namespace
