// The playback operations' use of the player, on a scripted stand-in. Playback with
// the real GStreamer player is tested with the player itself.

#include "Mp3Fixtures.h"

namespace {

class PlaybackTest : public EngineTest {
protected:
    void SetUp() override {
        FileName = WriteFile("in.mp3", Frames(3));
        Engine->LoadFile(FileName);
        Player->Log.clear();
    }
    std::string FileName;
};

TEST_F(PlaybackTest, PlayRangeOpensSeeksAndPlays) {
    EXPECT_TRUE(Engine->PlayRange(1500, 2500));
    EXPECT_EQ(Player->Log, (std::vector<std::string>{"Close", "SetFileName " + FileName, "Open", "Seek 1500",
                                                     "SetEndPos 2500", "Play"}));
    Player->PositionMs = 1750;
    EXPECT_EQ(Engine->GetPlayPosition(), 1750);
    EXPECT_FALSE(Engine->IsStopped());

    Player->ReachEnd();
    EXPECT_EQ(Engine->GetPlayPosition(), -1);
    EXPECT_TRUE(Engine->IsStopped());
    EXPECT_TRUE(Player->IsOpen()); // stopped at the end position, still open

    Engine->StopPlay();
    EXPECT_FALSE(Player->IsOpen());
    EXPECT_EQ(Engine->GetPlayPosition(), -1);
    EXPECT_TRUE(Engine->IsStopped());
}

TEST_F(PlaybackTest, ArgumentsAreCutToTheirLow32Bits) {
    EXPECT_TRUE(Engine->PlayRange(0x100000005LL, 0x80000000LL));
    EXPECT_EQ(Player->Log[3], "Seek 5");
    EXPECT_EQ(Player->Log[4], "SetEndPos -2147483648");
    EXPECT_TRUE(Engine->PlayRange(-1, -0x100000000LL - 2));
    EXPECT_EQ(Player->Log[9], "Seek -1");
    EXPECT_EQ(Player->Log[10], "SetEndPos -2");
}

// Two LAME files joined: the first one's header does not count the frames of both, so
// the timeline keeps its delay; GStreamer takes it off (576 + 529 samples, 25 ms), and
// the preview's positions are moved onto the timeline.
TEST_F(PlaybackTest, PreviewOfJoinedLameFilesStaysOnTheTimeline) {
    const TBytes Lame = ReadFile(std::string(CLIPVANE_TEST_DATA_DIR) + "/mpeg1-44k-stereo.mp3");
    Engine->LoadFile(WriteFile("joined.mp3", Cat({Lame, Lame})));
    ASSERT_FALSE(Engine->Info.LameHeader);
    Player->Log.clear();
    EXPECT_TRUE(Engine->PlayRange(1000, 2000));
    EXPECT_EQ(Player->Log[3], "Seek 975");
    EXPECT_EQ(Player->Log[4], "SetEndPos 1975");
    Player->PositionMs = 1000;
    EXPECT_EQ(Engine->GetPlayPosition(), 1025);
    EXPECT_TRUE(Engine->PlayRange(10, 20)); // before the player's first sample: from its start
    EXPECT_EQ(Player->Log[9], "Seek 0");
    EXPECT_EQ(Player->Log[10], "SetEndPos 0");

    // A single LAME file: the player and the timeline agree.
    Engine->LoadFile(std::string(CLIPVANE_TEST_DATA_DIR) + "/mpeg1-44k-stereo.mp3");
    Player->Log.clear();
    EXPECT_TRUE(Engine->PlayRange(500, 600));
    EXPECT_EQ(Player->Log[3], "Seek 500");
}

// ffmpeg's header: the timeline takes its delay off (576 + 529 samples, 25 ms), as ffmpeg
// and mpg123 do; GStreamer does not, so the player runs 25 ms ahead of the timeline.
TEST_F(PlaybackTest, PreviewOfAnFfmpegFileStaysOnTheTimeline) {
    Engine->LoadFile(std::string(CLIPVANE_TEST_DATA_DIR) + "/ffmpeg-44k-stereo.mp3");
    ASSERT_TRUE(Engine->Info.LameHeader);
    Player->Log.clear();
    EXPECT_TRUE(Engine->PlayRange(500, 600));
    EXPECT_EQ(Player->Log[3], "Seek 525");
    EXPECT_EQ(Player->Log[4], "SetEndPos 625");
    Player->PositionMs = 525;
    EXPECT_EQ(Engine->GetPlayPosition(), 500);
    Player->PositionMs = 10; // the decoder's own delay, before the timeline's first sample
    EXPECT_EQ(Engine->GetPlayPosition(), 0);
}

TEST_F(PlaybackTest, NoMp3MeansNoPlayback) {
    Engine->LoadFile(WriteFile("junk.mp3", TBytes(1000, 0x20)));
    Player->Log.clear();
    EXPECT_FALSE(Engine->PlayRange(0, 1000));
    EXPECT_TRUE(Player->Log.empty());
}

TEST_F(PlaybackTest, RefusedStartGivesFalseAndStaysOpen) {
    Player->PlayStarts = false;
    EXPECT_FALSE(Engine->PlayRange(0, 1000));
    EXPECT_TRUE(Player->IsOpen());
    EXPECT_EQ(Engine->GetPlayPosition(), -1);
}

TEST_F(PlaybackTest, PlayerErrorPassesThrough) {
    Player->OpenError = "Internal data stream error.";
    EXPECT_THROW(
        {
            try {
                Engine->PlayRange(0, 1000);
            } catch (const EMediaPlayerError& Error) {
                EXPECT_STREQ(Error.what(), "Internal data stream error.");
                throw;
            }
        },
        EMediaPlayerError);
    EXPECT_FALSE(Player->IsOpen());
}

// A failure the player meets on its own (a read error while playing) reaches the window
// through the next question it asks, once, with the details for the log.
TEST_F(PlaybackTest, PlayerFailureWhilePlayingIsThrownOnceByIsStopped) {
    ASSERT_TRUE(Engine->PlayRange(0, 1000));
    Player->FailWith("Could not read from resource.");
    try {
        Engine->IsStopped();
        ADD_FAILURE() << "no error";
    } catch (const EMediaPlayerError& Error) {
        EXPECT_STREQ(Error.what(), "Could not read from resource.");
        EXPECT_EQ(Error.Debug(), "details for the log");
    }
    EXPECT_TRUE(Engine->IsStopped());
    EXPECT_EQ(Engine->LastPlayPosition(), -1);
}

TEST_F(PlaybackTest, LastPlayPositionStaysAfterTheEndOfTheRange) {
    ASSERT_TRUE(Engine->PlayRange(0, 1000));
    Player->PositionMs = 1000;
    Player->ReachEnd();
    EXPECT_EQ(Engine->GetPlayPosition(), -1);
    EXPECT_EQ(Engine->LastPlayPosition(), 1000);
}

TEST_F(PlaybackTest, SecondPreviewAndLoadFileEndTheFirst) {
    ASSERT_TRUE(Engine->PlayRange(0, 1000));
    Player->Log.clear();
    ASSERT_TRUE(Engine->PlayRange(500, 1000));
    EXPECT_EQ(Player->Log.front(), "Close");

    // Also when the new file is no MP3: the player never holds a file Info does not describe.
    Engine->LoadFile(WriteFile("junk.mp3", TBytes(1000, 0x20)));
    EXPECT_FALSE(Player->IsOpen());
    EXPECT_TRUE(Engine->IsStopped());
    EXPECT_EQ(Engine->GetPlayPosition(), -1);
}

TEST_F(PlaybackTest, EngineClosesThePlayerWhenItGoes) {
    int Closes = 0;
    {
        auto StandIn = std::make_unique<TStandInPlayer>();
        TStandInPlayer* Script = StandIn.get();
        TKeshMP3 Other(std::move(StandIn), FileName);
        ASSERT_TRUE(Other.PlayRange(0, 1000));
        Script->ClosesSeen = &Closes; // outlives the player
    }
    EXPECT_EQ(Closes, 1);
}

} // namespace
