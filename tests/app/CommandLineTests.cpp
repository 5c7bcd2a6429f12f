// The command line and stepping the position by whole frames.

#include <gtest/gtest.h>

#include <QDir>

#include "CommandLine.h"
#include "FrameStep.h"

TEST(CommandLine, TakesOneFileHelpVersionAndRefusesTheRest) {
    using TAction = TCommandLine::TAction;
    const QString Here = QDir::currentPath();
    const struct {
        QStringList Arguments;
        TAction Action;
        QString FileName;
        const char* Error;
    } Cases[] = {
        {{}, TAction::Run, {}, ""},
        {{"/music/song.mp3"}, TAction::Run, "/music/song.mp3", ""},
        {{"song.mp3"}, TAction::Run, Here + "/song.mp3", ""}, // the full path, as the dialog gives
        {{"--", "-odd name.mp3"}, TAction::Run, Here + "/-odd name.mp3", ""},
        {{"--help"}, TAction::Help, {}, ""},
        {{"-h"}, TAction::Help, {}, ""},
        {{"--version"}, TAction::Version, {}, ""},
        {{"song.mp3", "--help"}, TAction::Help, Here + "/song.mp3", ""},
        {{"--bogus"}, TAction::UsageError, {}, "unknown option '--bogus'"},
        {{"--help", "-x"}, TAction::UsageError, {}, "unknown option '-x'"},
        {{"-"}, TAction::Run, Here + "/-", ""},
        {{"a.mp3", "b.mp3"}, TAction::UsageError, {}, "only one file can be opened; 'b.mp3' is one too many"},
        {{""}, TAction::UsageError, {}, "the file name is empty"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Arguments.join(' ').toStdString());
        const TCommandLine Line = ParseCommandLine(Case.Arguments);
        EXPECT_EQ(Line.Action, Case.Action);
        if (Case.Action != TAction::UsageError) {
            EXPECT_EQ(Line.FileName, Case.FileName);
        }
        EXPECT_EQ(Line.ErrorText, QString::fromUtf8(Case.Error));
    }
}

TEST(FrameStep, LandsOnTheFirstMillisecondOfTheNeighbouringFrame) {
    // MPEG 1 Layer III at 44.1 kHz: 1152 samples, 26.122... ms a frame.
    const struct {
        int64_t Position, Frames, Expected;
    } Cases[] = {
        {0, 1, 27},                                     // frame 1 starts at 26.12 ms
        {27, 1, 53},                                    // 52.24 ms
        {26, 1, 27},                                    // 26 ms still lies in frame 0
        {53, -1, 27},     {27, -1, 0},     {10, -1, 0}, // never before the start
        {0, -1, 0},       {1000, 1, 1019}, // 1000 ms lies in frame 38 (992.6 ms); frame 39 starts at 1018.8
        {1000, 40, 2038},                  // many frames add no rounding: frame 78 starts at 2037.6 ms
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(StepByFrames(Case.Position, Case.Frames, 1152, 44100), Case.Expected)
            << Case.Position << " by " << Case.Frames;
    // Without a frame length, nothing moves.
    EXPECT_EQ(StepByFrames(500, 1, 0, 44100), 500);
    EXPECT_EQ(StepByFrames(500, 1, 1152, 0), 500);
    // 576 samples at 8 kHz: 72 ms, a whole number.
    EXPECT_EQ(StepByFrames(72, 1, 576, 8000), 144);
    EXPECT_EQ(StepByFrames(143, 1, 576, 8000), 144);
    // The longest bar position and rate do not overflow.
    EXPECT_EQ(StepByFrames(INT32_MAX, 1, 1152, 48000),
              (((int64_t{INT32_MAX} * 48000) / 1152000 + 1) * 1152000 + 47999) / 48000);
}
