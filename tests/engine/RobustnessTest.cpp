// Damaged and hostile files: the engine must neither crash nor hang nor allocate by a
// size field; it reports "no MP3", a clear error, or copies what it can.

#include <climits>

#include "FileStreams.h"
#include "Mp3Fixtures.h"

namespace {

struct TBadFile {
    const char* Name;
    TBytes Bytes;
    bool Valid;
};

TBytes Repeat(const TBytes& Unit, size_t Times) {
    TBytes Bytes;
    Bytes.reserve(Unit.size() * Times);
    for (size_t Index = 0; Index < Times; ++Index)
        Bytes.insert(Bytes.end(), Unit.begin(), Unit.end());
    return Bytes;
}

TEST_F(EngineTest, DamagedFilesAreAnalysedAndWalkedSafely) {
    const uint8_t HugeTag[4] = {0x7F, 0x7F, 0x7F, 0x7F};
    const TBadFile Cases[] = {
        {"empty", {}, false},
        {"one byte", {0xFF}, false},
        {"three header bytes", {0xFF, 0xFB, 0x90}, false},
        {"ID3 alone", {'I', 'D', '3'}, false},
        {"zeros", TBytes(1 << 20, 0), false},
        {"tag size past the end", Cat({ID3v2Header(HugeTag), Frames(2)}), true},
        {"lone header", {0xFF, 0xFB, 0x90, 0x00}, true},
        {"frame length past the end", Cat({Frames(1), TBytes{0xFF, 0xFB, 0x90, 0x00, 1, 2}}), true},
        // Two million bytes that are no frame, after a first frame.
        {"junk", Cat({Frames(1), Repeat({0x12, 0x34, 0x56, 0x78}, 500000)}), true},
        {"reserved headers", Cat({Frames(1), Repeat({0xFF, 0xFB, 0x00, 0x00}, 500000)}), true},
        {"inner tag past the end", Cat({Frames(1), ID3v2Header(HugeTag), Frames(1)}), true},
        {"0xFF everywhere", TBytes(100000, 0xFF), false},
        {"tiny frames",
         Repeat({0xFF, 0xF3, 0x14, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 20000),
         true},
    };
    for (const TBadFile& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Engine->LoadFile(WriteFile("in.mp3", Case.Bytes));
        EXPECT_EQ(Engine->Info.Valid, Case.Valid);
        for (const int32_t StartMs : {0, 500, 1000000}) {
            try {
                const bool Saved = Engine->SaveSegment(StartMs, INT32_MAX, Path("out.mp3"),
                                                       MakeTag("T", "", 1, 1), TotalBytes, TotalMs);
                // A valid file saves, unless no audio frame lies in the range.
                EXPECT_EQ(Saved || Engine->LastSaveFailure() == TSaveFailure::NothingToWrite, Case.Valid);
            } catch (const EReadError&) {
                // a frame cut short by the end of the file
            }
        }
    }
}

} // namespace
