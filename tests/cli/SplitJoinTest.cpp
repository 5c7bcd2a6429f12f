// Split pieces played one after the other give the source's samples (to the last bit or
// two): decoded through GStreamer (the test may use it; the tool does not).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "DecodedSamples.h"
#include "ToolRunner.h"

namespace {

class SplitJoin : public testing::Test {
protected:
    SplitJoin() : Folder(MakeTemporaryFolder()) {}
    ~SplitJoin() override { std::filesystem::remove_all(Folder); }
    std::string Folder;
};

TEST_F(SplitJoin, PiecesPlayedInTurnGiveTheSourcesSamples) {
    struct TCase {
        const char* Name;
        const char* Times;
        int Pieces;
    };
    const TCase Cases[] = {
        {"play-3s.mp3", "0.5,0:01.25,2.02", 4}, // no header frame: the walked timeline
        {"mpeg1-44k-stereo.mp3", "0.3,0.6", 3}, // a LAME header with delay and padding
        {"mpeg1-44k-vbr.mp3", "0.4", 2},        // frames of differing bitrates
        {"mpeg2-22k-mono.mp3", "0.25,0.75", 3}, // 576 samples a frame
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TToolResult Result =
            RunTool({"split", DataFile(Case.Name), "--at", Case.Times, "-o", "%f-%n.mp3"}, Folder);
        ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
        const std::vector<int16_t> Whole = DecodeSamples(DataFile(Case.Name)).Samples;
        std::vector<int16_t> Joined;
        const std::string Stem = std::filesystem::path(Case.Name).stem().string();
        for (int Number = 1; Number <= Case.Pieces; ++Number) {
            const std::vector<int16_t> Piece =
                DecodeSamples(Folder + "/" + Stem + "-" + std::to_string(Number) + ".mp3").Samples;
            Joined.insert(Joined.end(), Piece.begin(), Piece.end());
        }
        ASSERT_EQ(Joined.size(), Whole.size());
        // A decoder may round the samples around a cut differently in the last bit or two.
        int MostApart = 0;
        for (size_t Index = 0; Index < Whole.size(); ++Index)
            MostApart = std::max(MostApart, std::abs(Joined[Index] - Whole[Index]));
        EXPECT_LE(MostApart, 2);
    }
}

} // namespace
