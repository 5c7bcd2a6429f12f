// The GStreamer player on real MP3 files, with a silent sink that keeps real time.

#include "MediaPlayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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

// Asks Condition again and again (each question drains the player's bus) until it holds.
bool WaitUntil(const std::function<bool()>& Condition, std::chrono::milliseconds Limit = 20s) {
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < Deadline) {
        if (Condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return Condition();
}

bool WaitUntilStopped(TMediaPlayer& Player) {
    return WaitUntil([&] { return Player.Mode() == TPlayerMode::Stopped; });
}

bool WaitUntilPlaying(TMediaPlayer& Player) {
    return WaitUntil([&] { return Player.Mode() == TPlayerMode::Playing; });
}

// Opens the file and waits until it is ready (the mode leaves NotReady).
std::unique_ptr<TMediaPlayer> OpenPlayer(const std::string& Name) {
    auto Player = CreateGstMediaPlayer(SilentSink);
    Player->SetFileName(DataFile(Name));
    Player->Open();
    EXPECT_TRUE(WaitUntil([&] { return Player->Mode() != TPlayerMode::NotReady; }));
    return Player;
}

void ExpectNoDevice(TMediaPlayer& Player) {
    EXPECT_FALSE(Player.IsOpen());
    EXPECT_EQ(Player.Mode(), TPlayerMode::Stopped);
    EXPECT_EQ(Player.Position(), -1);
}

// The error a player met on its own, once it has met one.
std::optional<TMediaError> WaitForError(TMediaPlayer& Player) {
    std::optional<TMediaError> Error;
    WaitUntil([&] { return (Error = Player.TakeError()).has_value(); });
    return Error;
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

class PlayerOpen : public testing::TestWithParam<const char*> {};

TEST_P(PlayerOpen, GetsEveryKindOfFileReadyAndPlaysIt) {
    auto Player = OpenPlayer(GetParam());
    EXPECT_TRUE(Player->IsOpen());
    EXPECT_EQ(Player->Mode(), TPlayerMode::Stopped);
    EXPECT_EQ(Player->Position(), 0);
    Player->Seek(800);
    Player->SetEndPos(900);
    Player->Play();
    ASSERT_TRUE(WaitUntilStopped(*Player));
    EXPECT_NEAR(Player->Position(), 900, 50);
    EXPECT_EQ(Player->TakeError(), std::nullopt);
    Player->Close();
    ExpectNoDevice(*Player);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PlayerOpen,
                         testing::Values("mpeg1-44k-stereo.mp3", "mpeg1-44k-stereo-id3v1.mp3",
                                         "mpeg2-22k-mono.mp3", "mpeg25-8k-mono.mp3", "play-3s.mp3"),
                         [](const testing::TestParamInfo<const char*>& Case) {
                             std::string Name = Case.param;
                             for (char& Letter : Name)
                                 if (!std::isalnum(static_cast<unsigned char>(Letter))) Letter = '_';
                             return Name;
                         });

// Opening asks and returns: the caller's thread never waits for the file. The notice
// comes from GStreamer's thread once the file is ready, and the next question sees it.
TEST(Player, OpenReturnsBeforeTheFileIsReadyAndTheNoticeSaysWhenItIs) {
    // Every buffer takes 1.5 s to reach the sink: the first audio is far from ready.
    auto Player = CreateGstMediaPlayer("identity sleep-time=1500000 ! fakesink sync=true");
    std::atomic<int> Notices{0};
    Player->SetNotice([&] { ++Notices; });
    Player->SetFileName(DataFile("play-3s.mp3"));
    Player->Open();
    EXPECT_EQ(Player->Mode(), TPlayerMode::NotReady);
    Player->Seek(1000);
    Player->SetEndPos(1100);
    Player->Play();
    EXPECT_EQ(Player->Mode(), TPlayerMode::Seeking) << "the play waits for the file";
    EXPECT_EQ(Player->Position(), 1000);

    ASSERT_TRUE(WaitUntil([&] { return Notices > 0; }));
    ASSERT_TRUE(WaitUntilPlaying(*Player)) << "the asked play starts once the file is ready";
    EXPECT_GE(Player->Position(), 1000);
    Player->Close(); // does not wait for the sleeping thread either
    ExpectNoDevice(*Player);
}

TEST(Player, CloseWhileOpeningLeavesNoDevice) {
    auto Player = CreateGstMediaPlayer("identity sleep-time=1500000 ! fakesink sync=true");
    Player->SetFileName(DataFile("play-3s.mp3"));
    Player->Open();
    Player->Play();
    Player->Close();
    ExpectNoDevice(*Player);
    EXPECT_EQ(Player->TakeError(), std::nullopt);
}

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
        // Either at once (a file that cannot be opened) or while it is made ready (one
        // that holds no audio).
        try {
            Player->Open();
            const std::optional<TMediaError> Error = WaitForError(*Player);
            ASSERT_TRUE(Error.has_value());
            EXPECT_NE(Error->Text, "");
            EXPECT_NE(Error->Debug, "") << "GStreamer's details are kept for the log";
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

TEST(Player, SeekMovesThePosition) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Seek(1234);
    EXPECT_TRUE(WaitUntil([&] { return std::abs(Player->Position() - 1234) <= 2; }));
    EXPECT_EQ(Player->Mode(), TPlayerMode::Stopped);
}

TEST(Player, PlaysFromTheSeekPositionAndStopsAtTheEndPosition) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Seek(500);
    Player->SetEndPos(1000);
    const auto Started = std::chrono::steady_clock::now();
    Player->Play();
    EXPECT_EQ(Player->Mode(), TPlayerMode::Playing);

    ASSERT_TRUE(WaitUntil([&] { return Player->Position() > 600; }));
    const int32_t Midway = Player->Position();
    EXPECT_LT(Midway, 1000);
    EXPECT_EQ(Player->Mode(), TPlayerMode::Playing);

    ASSERT_TRUE(WaitUntilStopped(*Player));
    EXPECT_GE(std::chrono::steady_clock::now() - Started, 450ms) << "the range must play in real time";
    EXPECT_TRUE(Player->IsOpen()) << "the device stays open at the end position";
    EXPECT_NEAR(Player->Position(), 1000, 50);

    // Stopped at the end, it can play another range.
    Player->Seek(2000);
    Player->SetEndPos(2100);
    Player->Play();
    EXPECT_EQ(Player->Mode(), TPlayerMode::Playing);
    ASSERT_TRUE(WaitUntilStopped(*Player));
    EXPECT_NEAR(Player->Position(), 2100, 50);
}

TEST(Player, WithoutAnEndPositionPlaysToTheEndOfTheFile) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Seek(2750);
    Player->Play();
    EXPECT_EQ(Player->Mode(), TPlayerMode::Playing);
    ASSERT_TRUE(WaitUntilStopped(*Player));
    EXPECT_TRUE(Player->IsOpen());
    EXPECT_NEAR(Player->Position(), 3030, 50) << "where the sound stopped: the end";
}

TEST(Player, RefusedPlayRaisesNothingAndDoesNotPlay) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Seek(1000);
    Player->SetEndPos(500); // before the position
    EXPECT_NO_THROW(Player->Play());
    EXPECT_EQ(Player->Mode(), TPlayerMode::Stopped);
    EXPECT_TRUE(Player->IsOpen());

    Player->Seek(-5); // refused; the player stays where it stood
    EXPECT_TRUE(WaitUntil([&] { return std::abs(Player->Position() - 1000) <= 2; }));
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
    EXPECT_NE(Player->Mode(), TPlayerMode::Playing);
    EXPECT_TRUE(WaitUntilStopped(*Player));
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
    Player->Seek(2000);
    Player->SetEndPos(2300);
    Player->Play();
    ASSERT_TRUE(WaitUntilPlaying(*Player));
    EXPECT_GE(Player->Position(), 2000);
    ASSERT_TRUE(WaitUntilStopped(*Player));
    EXPECT_NEAR(Player->Position(), 2300, 50);
    Player->Close();
    ExpectNoDevice(*Player);
    fs::remove(Path);
}

// Without any audio output the automatic sink would play into a silent stand-in: the
// player says so instead of pretending to play.
TEST(Player, NoAudioOutputIsItsOwnFailure) {
    auto Player = CreateGstMediaPlayer("autoaudiosink");
    Player->SetFileName(DataFile("play-3s.mp3"));
    try {
        Player->Open();
        Player->Close();
        GTEST_SKIP() << "this machine has an audio output";
    } catch (const EMediaPlayerError& Error) {
        EXPECT_EQ(Error.Failure(), TMediaFailure::NoAudioOutput);
        EXPECT_STRNE(Error.what(), "");
    }
    ExpectNoDevice(*Player);
}

TEST(Player, DestroyingAPlayingPlayerStopsIt) {
    auto Player = OpenPlayer("play-3s.mp3");
    Player->Play();
    EXPECT_NO_THROW(Player.reset());
}

} // namespace
