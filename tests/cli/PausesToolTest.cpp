// clipvane-cut's pauses: the list of a file with known silences, split in the middles of
// the pauses (the pieces join to the source sample for sample), and cut --trim-silence.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "DecodedSamples.h"
#include "ToolRunner.h"

namespace {

// pauses.mp3: silence 0-0.5 s, tone to 1.5 s, silence to 1.8 s, tone to 2.6 s, silence
// to 2.7 s, tone to 3.5 s, silence to the end at 4.0 s.
class PausesTool : public testing::Test {
protected:
    PausesTool() : Folder(MakeTemporaryFolder()) {}
    ~PausesTool() override { std::filesystem::remove_all(Folder); }
    std::string Folder;
};

std::vector<std::string> LinesOf(const std::string& Text) {
    std::vector<std::string> Lines;
    for (size_t Start = 0; Start < Text.size();) {
        const size_t End = Text.find('\n', Start);
        Lines.push_back(Text.substr(Start, End - Start));
        if (End == std::string::npos) break;
        Start = End + 1;
    }
    return Lines;
}

// "00:00:01.500" as milliseconds.
int64_t MsOf(const std::string& Time) {
    return std::stoll(Time.substr(0, 2)) * 3600000 + std::stoll(Time.substr(3, 2)) * 60000 +
           std::stoll(Time.substr(6, 2)) * 1000 + std::stoll(Time.substr(9, 3));
}

} // namespace

TEST_F(PausesTool, ListsThePausesDecodedOrFromTheFrames) {
    struct TCase {
        std::vector<std::string> Options;
        std::vector<std::array<int64_t, 2>> Expected; // start and end, ms
        int64_t ToleranceMs = 27;                     // a frame; two for the frames' estimate
    };
    const TCase Cases[] = {
        {{}, {{0, 500}, {1500, 1800}, {3500, 4000}}},
        {{"--min", "0.05"}, {{0, 500}, {1500, 1800}, {2600, 2700}, {3500, 4000}}},
        {{"--below", "-6", "--min=1"}, {{0, 4000}}},
        {{"--fast"}, {{0, 500}, {1500, 1800}, {3500, 4000}}, 53},
    };
    for (const TCase& Case : Cases) {
        std::vector<std::string> Arguments = {"pauses", DataFile("pauses.mp3")};
        Arguments.insert(Arguments.end(), Case.Options.begin(), Case.Options.end());
        const TToolResult Result = RunTool(Arguments, Folder);
        ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
        const std::vector<std::string> Lines = LinesOf(Result.Out);
        ASSERT_EQ(Lines.size(), Case.Expected.size()) << Result.Out;
        for (size_t Index = 0; Index < Lines.size(); ++Index) {
            // "start end middle", each hh:mm:ss.fff; within a frame of the truth.
            ASSERT_EQ(Lines[Index].size(), 38u) << Lines[Index];
            const int64_t Start = MsOf(Lines[Index].substr(0, 12));
            const int64_t End = MsOf(Lines[Index].substr(13, 12));
            EXPECT_NEAR(Start, Case.Expected[Index][0], Case.ToleranceMs) << Lines[Index];
            EXPECT_NEAR(End, Case.Expected[Index][1], Case.ToleranceMs) << Lines[Index];
            EXPECT_NEAR(MsOf(Lines[Index].substr(26, 12)), (Start + End) / 2, 1) << Lines[Index];
        }
    }

    const TToolResult Json = RunTool({"pauses", "--json", DataFile("pauses.mp3")}, Folder);
    ASSERT_EQ(Json.ExitStatus, 0) << Json.Err;
    EXPECT_NE(
        Json.Out.find("\"below_db\":-48,\"min_seconds\":0.2,\"from\":\"decoded\",\"pauses\":[{\"start_ms\":"),
        std::string::npos)
        << Json.Out;
    EXPECT_EQ(std::count(Json.Out.begin(), Json.Out.end(), '\n'), 1);

    // Refusals are usage errors.
    for (const std::vector<std::string>& Bad : std::vector<std::vector<std::string>>{
             {"pauses", "--below", "3", DataFile("pauses.mp3")},
             {"pauses", "--min", "x", DataFile("pauses.mp3")},
             {"split", DataFile("pauses.mp3"), "--at", "1", "--at-pauses", "-o", "%n.mp3"},
             {"cut", DataFile("pauses.mp3"), "--below", "-40", "-o", "x.mp3"}}) {
        EXPECT_EQ(RunTool(Bad, Folder).ExitStatus, 2) << Bad[1];
    }
}

TEST_F(PausesTool, SplitAtPausesJoinsToTheSourceAndTrimSilenceCutsTheEnds) {
    const TToolResult Result =
        RunTool({"split", DataFile("pauses.mp3"), "--at-pauses", "-o", "%n.mp3"}, Folder);
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
    // Pauses at the start and at the end split nothing off: two pieces, cut at 1.65 s.
    EXPECT_EQ(LinesOf(Result.Out).size(), 2u) << Result.Out;
    const TDecodedSamples Whole = DecodeSamples(DataFile("pauses.mp3"));
    const TDecodedSamples First = DecodeSamples(Folder + "/1.mp3");
    const TDecodedSamples Second = DecodeSamples(Folder + "/2.mp3");
    EXPECT_NEAR(static_cast<double>(First.Frames()) / Whole.SampleRate, 1.65, 0.027);
    std::vector<int16_t> Joined = First.Samples;
    Joined.insert(Joined.end(), Second.Samples.begin(), Second.Samples.end());
    ASSERT_EQ(Joined.size(), Whole.Samples.size());
    int MostApart = 0;
    for (size_t Index = 0; Index < Joined.size(); ++Index)
        MostApart = std::max(MostApart, std::abs(Joined[Index] - Whole.Samples[Index]));
    EXPECT_LE(MostApart, 2);

    // The silence at either end goes: the tone from 0.5 s to 3.5 s is left.
    const TToolResult Trimmed =
        RunTool({"cut", DataFile("pauses.mp3"), "--trim-silence", "-o", "trimmed.mp3"}, Folder);
    ASSERT_EQ(Trimmed.ExitStatus, 0) << Trimmed.Err;
    const TDecodedSamples Cut = DecodeSamples(Folder + "/trimmed.mp3");
    EXPECT_NEAR(static_cast<double>(Cut.Frames()) / Cut.SampleRate, 3.0, 0.03);
}

// The pause options go with the batch ones: a dry run of a split at pauses lists the
// pieces under the pattern's names and writes nothing, and a trimmed cut to standard
// output is the same bytes as to a file.
TEST_F(PausesTool, PausesWithDryRunAndStandardOutput) {
    const TToolResult Dry = RunTool({"split", DataFile("pauses.mp3"), "--at-pauses", "--min", "0.05", "-n",
                                     "-d", "out", "-o", "%f-%n.mp3"},
                                    Folder);
    ASSERT_EQ(Dry.ExitStatus, 0) << Dry.Err;
    const std::vector<std::string> Lines = LinesOf(Dry.Out);
    ASSERT_EQ(Lines.size(), 3u) << Dry.Out;
    EXPECT_TRUE(Lines[0].starts_with("out/pauses-1.mp3\t00:00:00.000\t")) << Lines[0];
    EXPECT_TRUE(Lines[2].starts_with("out/pauses-3.mp3\t")) << Lines[2];
    EXPECT_TRUE(FolderListing(Folder).empty());

    const TToolResult File = RunTool(
        {"cut", DataFile("pauses.mp3"), "--trim-silence", "--fade-in", "0.2", "-o", "file.mp3"}, Folder);
    ASSERT_EQ(File.ExitStatus, 0) << File.Err;
    const TToolResult Piped =
        RunTool({"cut", DataFile("pauses.mp3"), "--trim-silence", "--fade-in", "0.2", "-o", "-"}, Folder);
    ASSERT_EQ(Piped.ExitStatus, 0) << Piped.Err;
    EXPECT_EQ(Piped.Out, ReadWholeFile(Folder + "/file.mp3"));
}
