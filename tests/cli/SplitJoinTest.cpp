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
    // A CUE sheet of three tracks (odd frames of 1/75 s) and an Audacity label file.
    WriteWholeFile(Folder + "/sheet.cue", "TITLE \"Album\"\r\nFILE \"play-3s.mp3\" MP3\r\n"
                                          "TRACK 01 AUDIO\r\nINDEX 01 00:00:00\r\n"
                                          "TRACK 02 AUDIO\r\nINDEX 01 00:00:37\r\n"
                                          "TRACK 03 AUDIO\r\nINDEX 01 00:02:01\r\n");
    WriteWholeFile(Folder + "/labels.txt", "0.333\t0.333\tone\n0.75\t0.75\ttwo\n");
    struct TCase {
        const char* Name;
        std::vector<std::string> Points;
        int Pieces;
    };
    const TCase Cases[] = {
        {"play-3s.mp3", {"--at", "0.5,0:01.25,end-0.98"}, 4}, // no header frame: the walked timeline
        {"mpeg1-44k-stereo.mp3", {"--at", "0.3,0.6"}, 3},     // a LAME header with delay and padding
        {"mpeg1-44k-vbr.mp3", {"--at", "0.4"}, 2},            // frames of differing bitrates
        {"mpeg2-22k-mono.mp3", {"--at", "0.25,0.75"}, 3},     // 576 samples a frame
        {"play-3s.mp3", {"--cue", "sheet.cue"}, 3},
        {"mpeg1-44k-stereo.mp3", {"--labels", "labels.txt"}, 3},
        {"mpeg2-22k-stereo.mp3", {"--every", "0.3"}, 4},
        {"mpeg1-44k-vbr.mp3", {"--pieces", "3"}, 3},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name + (" " + Case.Points.front()));
        std::vector<std::string> Arguments = {"split", DataFile(Case.Name), "-o", "%f-%n.mp3", "--force"};
        Arguments.insert(Arguments.end(), Case.Points.begin(), Case.Points.end());
        const TToolResult Result = RunTool(Arguments, Folder);
        ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
        ASSERT_EQ(std::count(Result.Out.begin(), Result.Out.end(), '\n'), Case.Pieces) << Result.Out;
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
