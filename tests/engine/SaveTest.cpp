// SaveSegment and the frame walker: which frames a time range takes, what is stepped
// over, the ID3v1 tag written, and how failures end the call.

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include "FrameWalker.h"
#include "LameHeader.h"
#include "Mp3Fixtures.h"

namespace {

// Frames First..Last-1 of Frames(Count).
TBytes FrameRange(int First, int Last) {
    const TBytes All = Frames(Last);
    return TBytes(All.begin() + First * Mpeg1FrameBytes, All.end());
}

struct TRangeCase {
    int32_t StartMs, EndMs;
    int FirstFrame, EndFrame; // frames copied: [FirstFrame, EndFrame)
    int64_t TotalMs;
};

// Frames of 26.122448979591837 ms. Each frame belongs to the range its start lies in.
TEST_F(EngineTest, TimeRangeTakesWholeFrames) {
    const TRangeCase Cases[] = {
        {30, 80, 2, 4, 52},         // 26.12 < 30 <= 52.24: two frames skipped; 78.37 starts the last
        {30, 83, 2, 4, 52},         // the frame from 78.37 to 104.49 is taken, the next one not
        {30, 105, 2, 5, 78},        //
        {26, 27, 1, 2, 26},         // a start inside a frame leaves that frame to the range before
        {0, 1, 0, 1, 26},           //
        {-5, 1, 0, 1, 26},          //
        {0, 100000, 0, 8, 208},     // a span past the end stops at the end of the audio
        {-2, INT32_MAX, 0, 8, 208}, // a span beyond 32 bits does not wrap around to nothing
    };
    for (const TRangeCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.StartMs << ".." << Case.EndMs);
        const TBytes Output = Cut(Frames(8), Case.StartMs, Case.EndMs);
        const TBytes All = Frames(8);
        EXPECT_EQ(Output, TBytes(All.begin() + Case.FirstFrame * Mpeg1FrameBytes,
                                 All.begin() + Case.EndFrame * Mpeg1FrameBytes));
        EXPECT_EQ(TotalBytes, (Case.EndFrame - Case.FirstFrame) * Mpeg1FrameBytes);
        EXPECT_EQ(TotalMs, Case.TotalMs);
    }
}

// Ranges side by side take every frame exactly once, wherever their bounds fall.
TEST_F(EngineTest, AdjacentRangesShareNoFrame) {
    Engine->LoadFile(WriteFile("in.mp3", Frames(77)));
    ASSERT_EQ(Engine->Info.AudioFrames, 77);
    for (const std::vector<int32_t>& Bounds : {std::vector<int32_t>{0, 530, 560, 1000, INT32_MAX},
                                               {0, 26, 27, 52, 53, 1500, INT32_MAX},
                                               {0, 1, 2011, 2012, INT32_MAX}}) {
        TBytes Joined;
        for (size_t Piece = 0; Piece + 1 < Bounds.size(); ++Piece) {
            if (!Engine->SaveSegment(Bounds[Piece], Bounds[Piece + 1], Path("piece.mp3"), NoTag(), TotalBytes,
                                     TotalMs)) {
                EXPECT_EQ(Engine->LastSaveFailure(), TSaveFailure::NothingToWrite);
                continue;
            }
            const TBytes Bytes = ReadFile(Path("piece.mp3"));
            Joined.insert(Joined.end(), Bytes.begin(), Bytes.end());
        }
        EXPECT_EQ(Joined, Frames(77));
    }
}

// A save that would hold no audio is refused and creates nothing, tag or not.
TEST_F(EngineTest, EmptySelectionsWriteNothing) {
    const TBytes HeaderOnly = WithMarker(Mpeg1Frame(9), 36, "Info");
    const struct {
        const char* What;
        TBytes Source;
        int32_t StartMs, EndMs;
    } Cases[] = {
        {"reversed marks", Frames(8), 50, 10},
        {"equal marks", Frames(8), 40, 40},
        {"start inside the last frame", Frames(8), 190, INT32_MAX},
        {"start past the end", Frames(8), 300, 400},
        {"both marks inside one frame", Frames(8), 27, 28},
        {"only a header frame", HeaderOnly, 0, INT32_MAX},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        Engine->LoadFile(WriteFile("in.mp3", Case.Source));
        ASSERT_TRUE(Engine->Info.Valid);
        for (const TID3v1Tag& Tag : {NoTag(), MakeTag("Only", "", 1, 2)}) {
            EXPECT_FALSE(
                Engine->SaveSegment(Case.StartMs, Case.EndMs, Path("out.mp3"), Tag, TotalBytes, TotalMs));
            EXPECT_EQ(Engine->LastSaveFailure(), TSaveFailure::NothingToWrite);
            EXPECT_FALSE(std::filesystem::exists(Path("out.mp3")));
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder), {}), 1); // in.mp3 alone
        }
    }
    // The Layer III cut likewise, from a real file.
    Engine->LoadFile(std::string(CLIPVANE_TEST_DATA_DIR) + "/mpeg1-44k-stereo.mp3");
    for (const auto& [StartMs, EndMs] : {std::pair{700, 300}, {500, 500}, {5000, INT32_MAX}}) {
        EXPECT_FALSE(Engine->SaveSegment(StartMs, EndMs, Path("out.mp3"), MakeTag("T", "", 1, 2), TotalBytes,
                                         TotalMs));
        EXPECT_EQ(Engine->LastSaveFailure(), TSaveFailure::NothingToWrite);
        EXPECT_FALSE(std::filesystem::exists(Path("out.mp3")));
    }
    EXPECT_TRUE(Engine->SaveSegment(0, 100, Path("out.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_EQ(Engine->LastSaveFailure(), TSaveFailure::None);
}

TEST_F(EngineTest, FramesAreTimedByTheirOwnHeaders) {
    // 48000 Hz frames last 24 ms whatever their bitrate; lengths 384, 480, 288 bytes.
    const TBytes Mixed =
        Cat({Frame({0xFF, 0xFD, 0x84, 0x00}, 384, 1), Frame({0xFF, 0xFD, 0x94, 0x00}, 480, 2),
             Frame({0xFF, 0xFD, 0x64, 0x00}, 288, 3), Frame({0xFF, 0xFD, 0x84, 0x00}, 384, 4)});
    EXPECT_EQ(Cut(Mixed, 0, 48), TBytes(Mixed.begin(), Mixed.begin() + 864));
    EXPECT_EQ(TotalMs, 48);
    EXPECT_EQ(Cut(Mixed, 0, 49), TBytes(Mixed.begin(), Mixed.begin() + 1152));
    EXPECT_EQ(TotalMs, 72);
    EXPECT_EQ(Cut(Mixed, 30, 1000), TBytes(Mixed.begin() + 864, Mixed.end()));
    EXPECT_EQ(TotalBytes, 672);
    EXPECT_EQ(TotalMs, 48);
}

TEST_F(EngineTest, LayerIFramesAreCountedInFourByteSlots) {
    // 288 kbit/s at 44100 Hz: 312 bytes, 316 with padding; 384 samples, 8.71 ms each.
    const TBytes Source =
        Cat({Frame({0xFF, 0xFF, 0x90, 0x00}, 312, 1), Frame({0xFF, 0xFF, 0x92, 0x00}, 316, 2),
             Frame({0xFF, 0xFF, 0x90, 0x00}, 312, 3), Frame({0xFF, 0xFF, 0x92, 0x00}, 316, 4)});
    EXPECT_EQ(Cut(Source, 0, 100000), Source);
    EXPECT_EQ(TotalMs, 34);
    EXPECT_EQ(Cut(Source, 9, 20), TBytes(Source.begin() + 628, Source.begin() + 940));
}

// Encoder output cut whole: the header frame that LAME puts first gives way to the cut's
// own, with the same counts, delay and padding; every audio frame follows unchanged.
TEST_F(EngineTest, EncodedFilesCutWholeGetAFreshHeaderFrame) {
    for (const char* Name : {"mpeg1-44k-stereo.mp3", "mpeg2-22k-mono.mp3", "mpeg25-8k-mono.mp3"}) {
        SCOPED_TRACE(Name);
        const TBytes Source = ReadFile(std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name);
        ASSERT_FALSE(Source.empty());
        Engine->LoadFile(WriteFile("in.mp3", Source));
        const size_t SourceHeaderBytes = static_cast<size_t>(Engine->Info.FrameSize);
        const TBytes Output = Cut(Source, 0, static_cast<int32_t>(Engine->Info.Length));
        EXPECT_EQ(TotalBytes, static_cast<int64_t>(Output.size()));
        EXPECT_EQ(TotalMs, Engine->Info.Length);

        TFrameHeader Header;
        ASSERT_TRUE(DecodeFrameHeader(Output.data(), Header));
        TXingHeader Cut;
        TXingHeader Own;
        ASSERT_TRUE(ParseXingHeader(Output.data(), static_cast<size_t>(Header.FrameBytes), Header, Cut));
        ASSERT_TRUE(ParseXingHeader(Source.data(), SourceHeaderBytes, Header, Own));
        EXPECT_EQ(Cut.Vbr, Own.Vbr);
        EXPECT_EQ(Cut.Frames, Own.Frames);
        EXPECT_EQ(Cut.Bytes, Own.Bytes);
        EXPECT_EQ(std::string(Cut.Encoder), std::string(Own.Encoder));
        EXPECT_EQ(Cut.EncoderDelay, Own.EncoderDelay);
        EXPECT_EQ(Cut.EncoderPadding, Own.EncoderPadding);
        EXPECT_EQ(TBytes(Output.begin() + Header.FrameBytes, Output.end()),
                  TBytes(Source.begin() + static_cast<std::ptrdiff_t>(SourceHeaderBytes), Source.end()));
    }
}

TEST_F(EngineTest, TagsAndTrailersAreNotCopied) {
    const TBytes Source =
        Cat({ID3v2Tag(300), TBytes(7, 0), Frames(4), ApeFooter(), ID3v1Tag("Old", TBytes(30, 'c'), 1)});
    EXPECT_EQ(Cut(Source, 0, 100000), Frames(4));
    EXPECT_EQ(TotalMs, 104);
}

TEST_F(EngineTest, InnerID3v2TagIsSteppedOverAndTimeRunsOn) {
    const TBytes Source = Cat({Frames(3), ID3v2Tag(1000), FrameRange(3, 6)});
    EXPECT_EQ(Cut(Source, 0, 100000), Frames(6));
    EXPECT_EQ(TotalMs, 156);
    EXPECT_EQ(Cut(Source, 60, 110), FrameRange(3, 5)); // three frames skipped across the tag
    EXPECT_EQ(TotalMs, 52);
}

TEST_F(EngineTest, JunkOfAnyLengthLosesNoFrame) {
    for (const size_t JunkBytes : {1u, 3u, 5u, 8u, 101u, 5000u}) {
        SCOPED_TRACE(JunkBytes);
        EXPECT_EQ(Cut(Cat({Frames(2), TBytes(JunkBytes, 0x11), FrameRange(2, 5)}), 0, 100000), Frames(5));
        EXPECT_EQ(TotalMs, 130);
    }
    // Header-like bytes with reserved codes, and a header of another stream, are junk.
    EXPECT_EQ(Cut(Cat({Frames(1), TBytes{0xFF, 0xFB, 0x00, 0x00, 0xFF, 0xEB, 0x90, 0x00}, FrameRange(1, 2)}),
                  0, 100000),
              Frames(2));
    EXPECT_EQ(Cut(Cat({Frames(1), Frame({0xFF, 0xF3, 0x80, 0x00}, 208, 0x33), FrameRange(1, 3)}), 0, 100000),
              Frames(3));
}

struct TMarkerFrame {
    const char* Name;
    TBytes FrameBytes;
    bool Copied;
};

// An info-tag frame first in the audio is stepped over; amid the stream, or with a marker
// at a place no encoder writes it, the frame is an audio frame, as decoders play it.
TEST_F(EngineTest, InfoTagFramesAreNotCopied) {
    const TBytes Mono = Frame({0xFF, 0xFD, 0x80, 0xC0}, 417, 9);
    const TMarkerFrame Cases[] = {
        {"Xing at 36", WithMarker(Mpeg1Frame(9), 36, "Xing"), false},
        {"Info at 36", WithMarker(Mpeg1Frame(9), 36, "Info"), false},
        {"VBRI at 36", WithMarker(Mpeg1Frame(9), 36, "VBRI"), false},
        {"Info at 21, mono", WithMarker(Mono, 21, "Info"), false},
        {"Xing at 21, stereo", WithMarker(Mpeg1Frame(9), 21, "Xing"), true},
        {"VBRI at 21, mono", WithMarker(Mono, 21, "VBRI"), true},
    };
    for (const TMarkerFrame& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // First frame, then again in the middle (a joined file).
        const TBytes Source = Cat({Case.FrameBytes, Frames(2), Case.FrameBytes, FrameRange(2, 3)});
        const TBytes Output = Cut(Source, 0, 100000);
        if (Case.Copied) {
            EXPECT_EQ(Output, Source);
            EXPECT_EQ(TotalMs, 130);
        } else {
            EXPECT_EQ(Output, Cat({Frames(2), Case.FrameBytes, FrameRange(2, 3)}));
            EXPECT_EQ(TotalMs, 104);
        }
    }
    // An info-tag frame takes no time: a start of 30 still skips exactly two audio frames.
    EXPECT_EQ(Cut(Cat({WithMarker(Mpeg1Frame(9), 36, "Info"), Frames(4)}), 30, 80), FrameRange(2, 4));
}

TEST_F(EngineTest, TagIsWrittenWithTrackRules) {
    const std::string Comment30 = "abcdefghijklmnopqrstuvwxyz0123";
    TBytes Output = Cut(Frames(3), 0, 100000, MakeTag("Title", Comment30, 7, 200));
    ASSERT_EQ(Output.size(), 3u * Mpeg1FrameBytes + 128);
    const TBytes Tag(Output.end() - 128, Output.end());
    EXPECT_EQ(std::string(Tag.begin(), Tag.begin() + 8), "TAGTitle");
    EXPECT_EQ(std::string(Tag.begin() + 97, Tag.begin() + 125), Comment30.substr(0, 28));
    EXPECT_EQ(Tag[125], 0);
    EXPECT_EQ(Tag[126], 7);
    EXPECT_EQ(Tag[127], 200);
    EXPECT_EQ(TotalBytes, 3 * Mpeg1FrameBytes); // the tag is not counted

    Output = Cut(Frames(3), 0, 100000, MakeTag("Title", Comment30, 0, 5));
    EXPECT_EQ(std::string(Output.end() - 31, Output.end() - 1), Comment30);
    EXPECT_EQ(Output.back(), 5);

    // A header other than "TAG" writes no tag.
    TID3v1Tag LowerCase = MakeTag("x", "", 1, 2);
    std::memcpy(LowerCase.Header, "TAg", 3);
    EXPECT_EQ(Cut(Frames(3), 0, 100000, LowerCase), Frames(3));
}

// A last frame that reaches into the source's own ID3v1 tag is cut short by it: left
// out, and the new tag follows the last whole frame.
TEST_F(EngineTest, FrameReachingIntoTheTagIsLeftOut) {
    TBytes LastFrame = Mpeg1Frame(7);
    const TBytes OldTag = ID3v1Tag("Old", TBytes(30, 'c'), 1);
    std::copy(OldTag.begin(), OldTag.end(), LastFrame.end() - 128);
    const TBytes Source = Cat({Frames(2), LastFrame});

    EXPECT_EQ(Cut(Source, 0, 100000), Frames(2));
    const TBytes Output = Cut(Source, 0, 100000, MakeTag("New", "", 3, 4));
    ASSERT_EQ(Output.size(), 2u * Mpeg1FrameBytes + 128);
    EXPECT_EQ(std::string(Output.end() - 128, Output.end() - 122), "TAGNew");
}

// The commonest damage: the file ends inside its last frame. Every whole frame and the
// tag are saved.
TEST_F(EngineTest, LastFrameCutShortIsLeftOut) {
    for (const TBytes& Trailer : {TBytes{}, ID3v1Tag("Old", TBytes(30, 'c'), 1)}) {
        const TBytes Source = Cat({Frames(3), TBytes{0xFF, 0xFB, 0x90, 0x00}, TBytes(100, 0x22), Trailer});
        const TBytes Output = Cut(Source, 0, 100000, MakeTag("T", "", 1, 1));
        EXPECT_EQ(TBytes(Output.begin(), Output.end() - 128), Frames(3));
        EXPECT_EQ(std::string(Output.end() - 128, Output.end() - 127), "T");
        EXPECT_EQ(Engine->Info.AudioFrames, 3);
        EXPECT_EQ(TotalMs, 78);
    }
}

TEST_F(EngineTest, OutputThatCannotBeCreatedGivesFalse) {
    Engine->LoadFile(WriteFile("in.mp3", Frames(3)));
    std::vector<std::string> Refused = {Path("no-such-folder/out.mp3"), Folder, "/proc/clipvane-out.mp3", ""};
    if (::geteuid() != 0) { // permissions do not hold back root
        std::filesystem::create_directory(Path("read-only"));
        std::filesystem::permissions(Path("read-only"),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        Refused.push_back(Path("read-only/out.mp3"));
    }
    for (const std::string& OutFileName : Refused) {
        SCOPED_TRACE(OutFileName);
        EXPECT_FALSE(Engine->SaveSegment(0, 100, OutFileName, MakeTag("T", "", 0, 0), TotalBytes, TotalMs));
    }
}

TEST_F(EngineTest, OutputNamingTheSourceGivesFalseAndLeavesItAlone) {
    const TBytes Source = Frames(3);
    const std::string FileName = WriteFile("in.mp3", Source);
    std::filesystem::create_directory(Path("sub"));
    std::filesystem::create_symlink(FileName, Path("link.mp3"));
    std::filesystem::create_hard_link(FileName, Path("hard.mp3"));
    Engine->LoadFile(FileName);
    for (const std::string& OutFileName :
         {FileName, Path("sub/../in.mp3"), Path("link.mp3"), Path("hard.mp3")}) {
        SCOPED_TRACE(OutFileName);
        EXPECT_FALSE(
            Engine->SaveSegment(0, 100000, OutFileName, MakeTag("T", "", 0, 0), TotalBytes, TotalMs));
        EXPECT_EQ(ReadFile(FileName), Source);
    }
}

TEST_F(EngineTest, ExistingOutputIsReplaced) {
    WriteFile("out.mp3", TBytes(5000, 0x77));
    EXPECT_EQ(Cut(Frames(3), 0, 30), Frames(2));
}

// Saving onto another file system (a USB stick, a tmpfs): the kernel refuses its own
// copy there, and the frames go through the buffer instead, byte for byte.
TEST_F(EngineTest, OutputOnAnotherFileSystemGetsTheSameBytes) {
    struct stat Here {};
    struct stat Shm {};
    if (::stat(Folder.c_str(), &Here) != 0 || ::stat("/dev/shm", &Shm) != 0 || Here.st_dev == Shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // More frames than the copy buffer holds, so that it is filled more than once.
    const TBytes Source = Cat({ID3v2Tag(40), Frames(800), ID3v1Tag("Old", TBytes(30, 'c'), 1)});
    Engine->LoadFile(WriteFile("in.mp3", Source));
    const std::string OutFileName = "/dev/shm/clipvane-engine-test-" + std::to_string(::getpid()) + ".mp3";
    ASSERT_TRUE(Engine->SaveSegment(30, 100000, OutFileName, MakeTag("T", "", 2, 3), TotalBytes, TotalMs));
    const TBytes Output = ReadFile(OutFileName);
    std::filesystem::remove(OutFileName);
    ASSERT_EQ(Output.size(), 798u * Mpeg1FrameBytes + 128);
    EXPECT_EQ(TBytes(Output.begin(), Output.end() - 128), FrameRange(2, 800));
    EXPECT_EQ(TotalBytes, 798 * Mpeg1FrameBytes);
}

// Makes every output write past LimitBytes fail, as a full disk does, while it lives.
struct TFullDisk {
    explicit TFullDisk(int64_t LimitBytes) { TOutputFile::SetWriteLimitForTests(LimitBytes); }
    ~TFullDisk() { TOutputFile::SetWriteLimitForTests(-1); }
};

std::vector<std::string> FolderEntries(const std::string& Folder) {
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        Names.push_back(Entry.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

// The output is written beside its final name and takes that name only when complete:
// a failed write leaves no file behind and an existing file of that name unchanged.
TEST_F(EngineTest, OutputTakesItsNameOnlyWhenComplete) {
    Engine->LoadFile(WriteFile("in.mp3", Frames(20)));
    for (const int64_t LimitBytes : {int64_t{0}, int64_t{1000}, int64_t{20} * Mpeg1FrameBytes}) {
        SCOPED_TRACE(LimitBytes);
        const TFullDisk Full(LimitBytes);
        for (const bool Existing : {false, true}) {
            if (Existing) WriteFile("out.mp3", TBytes(5000, 0x77));
            try {
                Engine->SaveSegment(0, 100000, Path("out.mp3"), MakeTag("T", "", 0, 0), TotalBytes, TotalMs);
                FAIL() << "no error";
            } catch (const std::exception& Error) {
                EXPECT_STREQ(Error.what(), "Stream write error");
            }
            if (Existing) {
                EXPECT_EQ(ReadFile(Path("out.mp3")), TBytes(5000, 0x77));
                EXPECT_EQ(FolderEntries(Folder), (std::vector<std::string>{"in.mp3", "out.mp3"}));
                std::filesystem::remove(Path("out.mp3"));
            } else {
                EXPECT_EQ(FolderEntries(Folder), std::vector<std::string>{"in.mp3"});
            }
        }
    }
    // On success only the output is left, with the permissions of the file it replaced.
    WriteFile("out.mp3", TBytes(5000, 0x77));
    std::filesystem::permissions(Path("out.mp3"), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_write |
                                                      std::filesystem::perms::group_read);
    EXPECT_TRUE(Engine->SaveSegment(0, 100000, Path("out.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_EQ(ReadFile(Path("out.mp3")), Frames(20));
    EXPECT_EQ(FolderEntries(Folder), (std::vector<std::string>{"in.mp3", "out.mp3"}));
    EXPECT_EQ(std::filesystem::status(Path("out.mp3")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    // Through a link, the file it names is replaced and the link stays.
    std::filesystem::create_symlink(Path("out.mp3"), Path("link.mp3"));
    EXPECT_TRUE(Engine->SaveSegment(0, 30, Path("link.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.mp3")));
    EXPECT_EQ(ReadFile(Path("out.mp3")), Frames(2));
}

// A device or a FIFO as the output is not replaced by a file.
TEST_F(EngineTest, OutputThatIsNoRegularFileGivesFalse) {
    Engine->LoadFile(WriteFile("in.mp3", Frames(3)));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    for (const std::string& OutFileName :
         {std::string("/dev/full"), std::string("/dev/null"), Path("fifo")}) {
        SCOPED_TRACE(OutFileName);
        EXPECT_FALSE(Engine->SaveSegment(0, 100000, OutFileName, NoTag(), TotalBytes, TotalMs));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(Path("fifo")));
}

size_t OpenFileCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                             std::filesystem::directory_iterator()));
}

// Every way out of an operation, errors included, leaves no file of it open.
TEST_F(EngineTest, FilesAreClosedOnEveryWayOut) {
    const std::string Short = WriteFile("short.mp3", Cat({Frames(3), TBytes{0xFF, 0xFB, 0x90, 0x00, 1}}));
    const std::string Whole = WriteFile("whole.mp3", Frames(3));
    const size_t Before = OpenFileCount();

    Engine->LoadFile(Short);
    EXPECT_TRUE(Engine->SaveSegment(0, 100000, Path("out.mp3"), NoTag(), TotalBytes, TotalMs));
    Engine->LoadFile(Whole);
    {
        const TFullDisk Full(100);
        EXPECT_THROW(Engine->SaveSegment(0, 100000, Path("out.mp3"), NoTag(), TotalBytes, TotalMs),
                     EWriteError);
    }
    EXPECT_FALSE(Engine->SaveSegment(0, 100, "/dev/full", NoTag(), TotalBytes, TotalMs));
    EXPECT_FALSE(Engine->SaveSegment(0, 100, Path("no-such-folder/out.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_FALSE(Engine->SaveSegment(0, 100, Whole, NoTag(), TotalBytes, TotalMs));
    EXPECT_TRUE(Engine->SaveSegment(0, 100, Path("out.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_THROW(Engine->LoadFile(Folder), EFOpenError);

    EXPECT_EQ(OpenFileCount(), Before);
}

TEST_F(EngineTest, NothingIsCreatedWithoutAnAnalysedSource) {
    const std::string FileName = WriteFile("in.mp3", Frames(3));
    EXPECT_FALSE(
        Engine->SaveSegment(0, 100, Path("out.mp3"), NoTag(), TotalBytes, TotalMs)); // nothing loaded
    Engine->LoadFile(FileName);
    std::filesystem::remove(FileName);
    EXPECT_FALSE(Engine->SaveSegment(0, 100, Path("out.mp3"), NoTag(), TotalBytes, TotalMs));
    Engine->LoadFile(WriteFile("in.mp3", TBytes(100, 0)));
    EXPECT_FALSE(Engine->SaveSegment(0, 100, Path("out.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_FALSE(std::filesystem::exists(Path("out.mp3")));
}

TEST_F(EngineTest, SaveLeavesThePlayerAlone) {
    Engine->LoadFile(WriteFile("in.mp3", Frames(3)));
    Player->Log.clear();
    EXPECT_TRUE(Engine->SaveSegment(0, 30, Path("out.mp3"), NoTag(), TotalBytes, TotalMs));
    EXPECT_TRUE(Player->Log.empty());
}

} // namespace
