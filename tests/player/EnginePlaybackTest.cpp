// Preview playback through the engine with the real GStreamer player, playing the
// committed MP3 files to a silent sink that keeps real time.

#include "KeshMp3.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::string DataFile(const std::string& Name) {
    return std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name;
}

// The real player, passed through unchanged; the test keeps a view of it to see
// whether a device is open, which the engine does not tell.
class TWatchedPlayer : public TMediaPlayer {
public:
    explicit TWatchedPlayer(std::unique_ptr<TMediaPlayer> Real) : Real(std::move(Real)) {}
    void SetFileName(const std::string& FileName) override { Real->SetFileName(FileName); }
    void Open() override { Real->Open(); }
    bool IsOpen() const override { return Real->IsOpen(); }
    void Seek(int32_t PositionMs) override { Real->Seek(PositionMs); }
    void SetEndPos(int32_t EndMs) override { Real->SetEndPos(EndMs); }
    void Play() override { Real->Play(); }
    TPlayerMode Mode() override { return Real->Mode(); }
    int32_t Position() override { return Real->Position(); }
    void Close() override { Real->Close(); }
    std::optional<TMediaError> TakeError() override { return Real->TakeError(); }

private:
    std::unique_ptr<TMediaPlayer> Real;
};

class EnginePlayback : public testing::Test {
protected:
    EnginePlayback() {
        auto Watched = std::make_unique<TWatchedPlayer>(CreateGstMediaPlayer("fakesink sync=true"));
        Player = Watched.get();
        Engine = std::make_unique<TKeshMP3>(std::move(Watched));
    }

    // Asks until Condition holds, as the main window's timer does.
    static bool WaitUntil(const std::function<bool()>& Condition) {
        const auto Deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < Deadline) {
            if (Condition()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return Condition();
    }
    bool WaitUntilStopped() {
        return WaitUntil([this] { return Engine->IsStopped(); });
    }
    bool WaitUntilPlaying() {
        return WaitUntil([this] { return Engine->GetPlayPosition() >= 0; });
    }

    TWatchedPlayer* Player = nullptr;
    std::unique_ptr<TKeshMP3> Engine;
};

TEST_F(EnginePlayback, LoadFileCountsThePlayLengthAndClosesThePlayer) {
    Engine->LoadFile(DataFile("play-3s.mp3"));
    ASSERT_TRUE(Engine->Info.Valid);
    EXPECT_EQ(Engine->Info.Length, 3031); // 116 frames of 1152 samples at 44100 Hz, no LAME header
    EXPECT_FALSE(Player->IsOpen());
    EXPECT_TRUE(Engine->IsStopped());
    EXPECT_EQ(Engine->GetPlayPosition(), -1);
}

TEST_F(EnginePlayback, PlaysTheRangeAndStopsAtItsEnd) {
    Engine->LoadFile(DataFile("play-3s.mp3"));
    ASSERT_TRUE(Engine->PlayRange(400, 900));
    EXPECT_FALSE(Engine->IsStopped());

    ASSERT_TRUE(WaitUntilPlaying());
    const int64_t Early = Engine->GetPlayPosition();
    EXPECT_GE(Early, 400);
    ASSERT_TRUE(WaitUntil([&] { return Engine->GetPlayPosition() > Early; }))
        << "the position advances while playing";
    EXPECT_LE(Engine->GetPlayPosition(), 900);

    ASSERT_TRUE(WaitUntilStopped());
    EXPECT_EQ(Engine->GetPlayPosition(), -1);
    EXPECT_NEAR(Engine->LastPlayPosition(), 900, 50) << "where the sound stopped";
    EXPECT_TRUE(Player->IsOpen()) << "the device stays open until the next stop, play or load";

    Engine->StopPlay();
    EXPECT_FALSE(Player->IsOpen());
}

TEST_F(EnginePlayback, StopPlayEndsThePreview) {
    Engine->LoadFile(DataFile("play-3s.mp3"));
    ASSERT_TRUE(Engine->PlayRange(0, 3000));
    Engine->StopPlay();
    EXPECT_FALSE(Player->IsOpen());
    EXPECT_TRUE(Engine->IsStopped());
    EXPECT_EQ(Engine->GetPlayPosition(), -1);
    Engine->StopPlay(); // with nothing open: nothing happens
    EXPECT_TRUE(Engine->IsStopped());
}

TEST_F(EnginePlayback, ASecondRangeReplacesTheFirst) {
    Engine->LoadFile(DataFile("play-3s.mp3"));
    ASSERT_TRUE(Engine->PlayRange(0, 3000));
    ASSERT_TRUE(WaitUntilPlaying());
    ASSERT_TRUE(Engine->PlayRange(2000, 2250));
    ASSERT_TRUE(WaitUntilPlaying());
    const int64_t Position = Engine->GetPlayPosition();
    EXPECT_GE(Position, 2000);
    EXPECT_LE(Position, 2250);
    ASSERT_TRUE(WaitUntilStopped());
    EXPECT_NEAR(Engine->LastPlayPosition(), 2250, 50) << "the second range played, not the first";
}

TEST_F(EnginePlayback, PositionsAreCutToTheirLow32Bits) {
    Engine->LoadFile(DataFile("play-3s.mp3"));
    const int64_t High = int64_t{1} << 32;
    ASSERT_TRUE(Engine->PlayRange(High + 1500, High + 1700));
    ASSERT_TRUE(WaitUntilPlaying());
    const int64_t Position = Engine->GetPlayPosition();
    EXPECT_GE(Position, 1500);
    EXPECT_LE(Position, 1700);
    ASSERT_TRUE(WaitUntilStopped());
}

TEST_F(EnginePlayback, LoadFileWhilePlayingStopsThePreviewAndReadsTheNewLength) {
    Engine->LoadFile(DataFile("play-3s.mp3"));
    ASSERT_TRUE(Engine->PlayRange(0, 3000));
    Engine->LoadFile(DataFile("mpeg1-44k-stereo-id3v1.mp3"));
    EXPECT_EQ(Engine->Info.Length, 1000); // the LAME header's delay and padding taken off
    EXPECT_FALSE(Player->IsOpen());
    EXPECT_TRUE(Engine->IsStopped());
    EXPECT_EQ(Engine->GetPlayPosition(), -1);
}

TEST_F(EnginePlayback, WithoutAnAnalysedFileNothingPlays) {
    EXPECT_FALSE(Engine->PlayRange(0, 1000));
    EXPECT_FALSE(Player->IsOpen());
    EXPECT_TRUE(Engine->IsStopped());
}

// One frame header and nothing after it: the analysis finds a frame, but the media
// layer cannot make audio of it. Its error reaches the caller of the preview and no
// device stays open.
TEST_F(EnginePlayback, MediaErrorOfAPreviewReachesTheCallerWithNoDeviceOpen) {
    const auto Path = std::filesystem::temp_directory_path() /
                      ("clipvane-lone-header-" + std::to_string(::getpid()) + ".mp3");
    {
        std::ofstream Out(Path, std::ios::binary);
        Out << std::string("\xFF\xFB\x50\x64", 4) << std::string(400, '\0');
    }
    Engine->LoadFile(DataFile("play-3s.mp3"));
    ASSERT_TRUE(Engine->PlayRange(0, 3000));
    Engine->LoadFile(Path.string());
    EXPECT_TRUE(Engine->Info.Valid);
    EXPECT_FALSE(Player->IsOpen());
    // At once, or from the first question once the player has found out.
    try {
        if (Engine->PlayRange(0, 1000)) WaitUntilStopped();
        ADD_FAILURE() << "no error";
    } catch (const EMediaPlayerError& Error) {
        EXPECT_STRNE(Error.what(), "");
    }
    EXPECT_FALSE(Player->IsOpen());
    EXPECT_TRUE(Engine->IsStopped());
    std::filesystem::remove(Path);
}

} // namespace
