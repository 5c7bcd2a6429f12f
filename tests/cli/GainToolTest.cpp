// clipvane-cut's loudness options run as a process: normalised outputs measured again,
// the rounding of --gain told, info's loudness figures, and what is refused.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "Loudness.h"
#include "Mp3Analysis.h"
#include "Mp3Header.h"
#include "ToolRunner.h"

namespace {

// Each test gets a fresh temporary folder as the tool's working folder, removed when the test
// ends.
class GainTool : public testing::Test {
protected:
    GainTool() : Folder(MakeTemporaryFolder()) {}
    ~GainTool() override { std::filesystem::remove_all(Folder); }

    std::string Path(const std::string& Name) const { return Folder + "/" + Name; }

    // Analyses the file anew and measures it over its whole length; the source and every output go
    // through this same measure, so differences come from the tool alone.
    static TLoudness LoudnessOf(const std::string& FileName) {
        TMp3Analysis Engine(FileName);
        return MeasureLoudness(Engine.Info)->Whole();
    }

    std::string Folder;
};

} // namespace

TEST_F(GainTool, NormalizedOutputsMeasureWithinHalfAStepOfTheTarget) {
    // play-3s.mp3 measures -16.2 LUFS with its sample peak at -12 dBFS: -23 and -19 are
    // reached in whole steps; -5 would raise the peak past -1 dBFS and is held back.
    for (const double Target : {-23.0, -19.0, -5.0}) {
        SCOPED_TRACE(Target);
        // std::to_string gives "-23.000000" and the like, so the tool must read that form of
        // number.
        const TToolResult Result = RunTool({"cut", DataFile("play-3s.mp3"), "--normalize",
                                            std::to_string(Target), "-o", "out.mp3", "--force"},
                                           Folder);
        ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
        // The source's measured loudness is reported on standard error in every case.
        EXPECT_NE(Result.Err.find("loudness -16.2 LUFS"), std::string::npos) << Result.Err;
        const TLoudness After = LoudnessOf(Path("out.mp3"));
        // The branch is chosen by the tool's own report: without a hold-back the output must land
        // within 0.75 dB, half of a 1.5 dB step, of the target.
        if (Result.Err.find("held back") == std::string::npos) {
            EXPECT_NEAR(After.IntegratedLufs, Target, 0.75);
        } else {
            EXPECT_LT(After.IntegratedLufs, Target);
            EXPECT_LE(After.PeakDbfs, -1.0);
            EXPECT_GT(After.PeakDbfs, -1.0 - 1.6); // one step more would pass the ceiling
        }
    }
}

TEST_F(GainTool, GainIsRoundedToWholeStepsAndTheRoundingIsTold) {
    // Gains are applied in whole steps of about 1.505 dB: -3 and -4.5 lie within 0.02 dB of two
    // and three steps and are not told, while 2 rounds to one step (1.51) and 0.5 to none (0.0),
    // and both are told.
    struct TCase {
        const char* Gain;
        bool Told;
        double WantDb; // the change in peak
    } const Cases[] = {{"-3", false, -3.01}, {"2", true, 1.51}, {"-4.5", false, -4.52}, {"0.5", true, 0.0}};
    // The change is read from the sample peak, measured once on the source and again on each
    // output.
    const double Before = LoudnessOf(DataFile("mpeg1-44k-stereo.mp3")).PeakDbfs;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Gain);
        const TToolResult Result = RunTool(
            {"cut", DataFile("mpeg1-44k-stereo.mp3"), "--gain", Case.Gain, "-o", "out.mp3", "--force"},
            Folder);
        ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
        EXPECT_EQ(Result.Err.find("is applied as") != std::string::npos, Case.Told) << Result.Err;
        EXPECT_NEAR(LoudnessOf(Path("out.mp3")).PeakDbfs - Before, Case.WantDb, 0.05);
    }
}

TEST_F(GainTool, InfoReportsLoudnessAndPeakWhenAsked) {
    // With --loudness the two figures end the JSON object, each rounded to one decimal; without it
    // no loudness key appears, and the text form gets its own line.
    const TToolResult Json = RunTool({"info", "--json", "--loudness", DataFile("play-3s.mp3")}, Folder);
    ASSERT_EQ(Json.ExitStatus, 0) << Json.Err;
    EXPECT_NE(Json.Out.find("\"loudness_lufs\":-16.2,\"sample_peak_dbfs\":-12.0}"), std::string::npos)
        << Json.Out;
    const TToolResult Plain = RunTool({"info", "--json", DataFile("play-3s.mp3")}, Folder);
    EXPECT_EQ(Plain.Out.find("loudness"), std::string::npos);
    const TToolResult Text = RunTool({"info", "--loudness", DataFile("play-3s.mp3")}, Folder);
    EXPECT_NE(Text.Out.find("Loudness:       -16.2 LUFS"), std::string::npos) << Text.Out;
}

TEST_F(GainTool, RefusalsAndUsageErrors) {
    // Layer II frames: the loudness options are refused, the plain cut works.
    std::string LayerTwo;
    for (int Frame = 0; Frame < 40; ++Frame) {
        // Each frame is 417 bytes with its body filled by its own byte value, so no two frames are
        // alike; the first four bytes are overwritten with the header.
        std::string Bytes(417, static_cast<char>(Frame + 1));
        Bytes[0] = '\xFF', Bytes[1] = '\xFD', Bytes[2] = '\x80', Bytes[3] = '\x00';
        LayerTwo += Bytes;
    }
    WriteWholeFile(Path("layer2.mp3"), LayerTwo);
    struct TCase {
        std::vector<std::string> Arguments;
        int ExitStatus;
        std::string Said;
    };
    // Exit 1 means the loudness options cannot work on this source; exit 2 means the arguments are
    // refused before reading; the plain cut shows the file itself can be cut.
    const TCase Cases[] = {
        {{"cut", "layer2.mp3", "--fade-in", "0.5", "-o", "a.mp3"}, 1, "Layer II"},
        {{"split", "layer2.mp3", "--at", "0.5", "--gain", "-3", "-o", "%n.mp3"}, 1, "Layer II"},
        {{"cut", "layer2.mp3", "-o", "b.mp3"}, 0, ""},
        {{"cut", "layer2.mp3", "--gain", "loud", "-o", "c.mp3"}, 2, "\"loud\""},
        {{"cut", "layer2.mp3", "--fade-in", "-1", "-o", "c.mp3"}, 2, "--fade-in"},
        {{"cut", "layer2.mp3", "--normalize", "-16", "--gain", "1", "-o", "c.mp3"}, 2, "exclude"},
        {{"cut", "layer2.mp3", "--normalize", "16", "-o", "c.mp3"}, 2, "-70 to 0"},
        {{"info", "--gain", "1", "layer2.mp3"}, 2, "--gain"},
    };
    for (const TCase& Case : Cases) {
        // Every case has at least four arguments, so indexes 2 and 3 exist.
        SCOPED_TRACE(Case.Arguments[0] + " " + Case.Arguments[2] + " " + Case.Arguments[3]);
        const TToolResult Result = RunTool(Case.Arguments, Folder);
        EXPECT_EQ(Result.ExitStatus, Case.ExitStatus) << Result.Err;
        if (!Case.Said.empty()) {
            EXPECT_NE(Result.Err.find(Case.Said), std::string::npos) << Result.Err;
        }
    }
    // Only the plain cut's b.mp3 was written, so no refused case left a file.
    EXPECT_EQ(FolderListing(Folder), (std::vector<std::string>{"b.mp3", "layer2.mp3"}));
}

TEST_F(GainTool, FramesLeftAsTheyWereAndGranulesAtTheLimitAreTold) {
    // A frame whose CRC no longer matches its side information is left unchanged.
    std::string Bytes = ReadWholeFile(DataFile("mpeg1-44k-joint-crc.mp3"));
    // The walk steps over the first 20 frames by their own lengths to reach the 21st, so the
    // damage hits a single frame in the middle.
    size_t Offset = 0;
    for (int Frame = 0; Frame < 20; ++Frame) {
        TFrameHeader Header;
        ASSERT_TRUE(DecodeFrameHeader(reinterpret_cast<const uint8_t*>(Bytes.data()) + Offset, Header));
        Offset += static_cast<size_t>(Header.FrameBytes);
    }
    // Changing a byte just past that frame's header breaks its check; the tool must leave that one
    // frame as it was, count it, and still exit 0.
    Bytes[Offset + 5] = static_cast<char>(Bytes[Offset + 5] ^ 0x5A);
    WriteWholeFile(Path("damaged.mp3"), Bytes);
    const TToolResult Damaged = RunTool({"cut", "damaged.mp3", "--gain", "-3", "-o", "a.mp3"}, Folder);
    EXPECT_EQ(Damaged.ExitStatus, 0) << Damaged.Err;
    EXPECT_NE(Damaged.Err.find("1 frame whose side information could not be read was left unchanged"),
              std::string::npos)
        << Damaged.Err;
    // +150 dB is far more steps than global_gain can take, so granules stop at its limit; the tool
    // says so yet still succeeds.
    const TToolResult Loud =
        RunTool({"cut", DataFile("play-3s.mp3"), "--gain", "150", "-o", "b.mp3"}, Folder);
    EXPECT_EQ(Loud.ExitStatus, 0) << Loud.Err;
    EXPECT_NE(Loud.Err.find("reached the limit of global_gain"), std::string::npos) << Loud.Err;
}
