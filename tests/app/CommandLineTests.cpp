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

TEST(FrameStep, LandsOnTheNeighbouringFrameBoundary) {
    // MPEG 1 Layer III at 44.1 kHz: 1152 samples, 26.122... ms a frame; each boundary as the
    // last whole millisecond at or before it.
    const struct {
        int64_t Position, Frames, Expected;
    } Cases[] = {
        {0, 1, 26},                                     // frame 1 begins at 26.12 ms
        {26, 1, 52},                                    // from a boundary to the next one: 52.24 ms
        {25, 1, 26},                                    // from within frame 0
        {52, -1, 26},    {26, -1, 0},      {10, -1, 0}, // back to the start of its own frame
        {0, -1, 0},                                     // never before the start
        {1000, 1, 1018},                   // 1000 ms lies in frame 38 (992.65 ms); frame 39 begins at 1018.78
        {1000, -1, 992}, {1000, 40, 2037}, // many frames add no rounding: frame 78 begins at 2037.55 ms
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(StepByFrames(Case.Position, Case.Frames, 1152, 44100), Case.Expected)
            << Case.Position << " by " << Case.Frames;

    // With a LAME header, the timeline begins after the encoder's and decoder's delay
    // (576 + 529 samples): frame 1 begins at 47 samples, 1.07 ms; frame 2 at 27.19 ms.
    EXPECT_EQ(StepByFrames(0, 1, 1152, 44100, 1105), 1);
    EXPECT_EQ(StepByFrames(1, 1, 1152, 44100, 1105), 27);
    EXPECT_EQ(StepByFrames(27, -1, 1152, 44100, 1105), 1);
    EXPECT_EQ(StepByFrames(1, -1, 1152, 44100, 1105), 0); // frame 0 begins before the timeline

    // 576 samples at 8 kHz: 72 ms, a whole number.
    EXPECT_EQ(StepByFrames(72, 1, 576, 8000), 144);
    EXPECT_EQ(StepByFrames(143, 1, 576, 8000), 144);
    EXPECT_EQ(StepByFrames(144, -1, 576, 8000), 72);
    // Without a frame length, nothing moves.
    EXPECT_EQ(StepByFrames(500, 1, 0, 44100), 500);
    EXPECT_EQ(StepByFrames(500, 1, 1152, 0), 500);
    // The largest bar position does not overflow.
    EXPECT_GT(StepByFrames(INT32_MAX, 1, 1152, 48000), INT32_MAX);
}
