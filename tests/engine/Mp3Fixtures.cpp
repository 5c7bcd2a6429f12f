#include "Mp3Fixtures.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// FrameBytes is taken as at least 4, since the header is copied over the first four bytes of the
// filled frame.
TBytes Frame(std::array<uint8_t, 4> Header, int32_t FrameBytes, uint8_t Fill) {
    TBytes Bytes(static_cast<size_t>(FrameBytes), Fill);
    std::copy(Header.begin(), Header.end(), Bytes.begin());
    return Bytes;
}

TBytes Mpeg1Frame(uint8_t Fill) {
    return Frame({Mpeg1Header[0], Mpeg1Header[1], Mpeg1Header[2], Mpeg1Header[3]}, Mpeg1FrameBytes, Fill);
}

// Fills run on through uint8_t, so FirstFill 255 with Count 3 gives 255, 0, 1; the distinct fills
// let a test tell which frames a cut kept.
TBytes Frames(int Count, uint8_t FirstFill) {
    TBytes Bytes;
    for (int Index = 0; Index < Count; ++Index) {
        const TBytes One = Mpeg1Frame(static_cast<uint8_t>(FirstFill + Index));
        Bytes.insert(Bytes.end(), One.begin(), One.end());
    }
    return Bytes;
}

// The marker goes in without its terminating null, and Offset plus its length must lie inside
// FrameBytes.
TBytes WithMarker(TBytes FrameBytes, size_t Offset, const char* Marker) {
    std::memcpy(FrameBytes.data() + Offset, Marker, std::strlen(Marker));
    return FrameBytes;
}

TBytes ID3v2Header(const uint8_t SizeBytes[4]) {
    return {'I', 'D', '3', 3, 0, 0, SizeBytes[0], SizeBytes[1], SizeBytes[2], SizeBytes[3]};
}

TBytes ID3v2Tag(uint32_t Size) {
    // Synchsafe: seven bits per byte, high bit clear, so Size 200 gives 0, 0, 1, 72 (128 + 72);
    // bits above 28 are dropped.
    const uint8_t SizeBytes[4] = {
        static_cast<uint8_t>((Size >> 21) & 0x7F), static_cast<uint8_t>((Size >> 14) & 0x7F),
        static_cast<uint8_t>((Size >> 7) & 0x7F), static_cast<uint8_t>(Size & 0x7F)};
    TBytes Bytes = ID3v2Header(SizeBytes);
    Bytes.resize(Bytes.size() + Size, 0xA5); // a tag body that looks like neither zeros nor frames
    return Bytes;
}

// Title starts at byte 3, cut to 30 bytes or zero-padded; Comment30 must hold at least 30 bytes,
// copied to byte 97.
TBytes ID3v1Tag(const std::string& Title, const TBytes& Comment30, uint8_t Genre) {
    TBytes Bytes(128, 0);
    std::memcpy(Bytes.data(), "TAG", 3);
    std::memcpy(Bytes.data() + 3, Title.data(), std::min<size_t>(Title.size(), 30));
    std::copy(Comment30.begin(), Comment30.begin() + 30, Bytes.begin() + 97);
    Bytes[127] = Genre;
    return Bytes;
}

// Only the eight-byte preamble is set; the other 24 bytes stay zero.
TBytes ApeFooter() {
    TBytes Bytes(32, 0);
    std::memcpy(Bytes.data(), "APETAGEX", 8);
    return Bytes;
}

TBytes Cat(std::initializer_list<TBytes> Parts) {
    TBytes Bytes;
    for (const TBytes& Part : Parts)
        Bytes.insert(Bytes.end(), Part.begin(), Part.end());
    return Bytes;
}

TID3v1Tag MakeTag(const std::string& Title, const std::string& Comment, uint8_t Track, uint8_t Genre) {
    TID3v1Tag Tag{};
    std::memcpy(Tag.Header, "TAG", 3);
    std::memcpy(Tag.Title, Title.data(), std::min<size_t>(Title.size(), 30));
    std::memcpy(Tag.Comment, Comment.data(), std::min<size_t>(Comment.size(), 30));
    Tag.Track = Track;
    Tag.Genre = Genre;
    return Tag;
}

TID3v1Tag NoTag() {
    return TID3v1Tag{};
}

// The raw pointer is taken before the move, which leaves StandIn empty; a failed mkdtemp throws,
// so no test runs without its folder.
EngineTest::EngineTest() {
    std::string Template = (std::filesystem::temp_directory_path() / "clipvane-engine-XXXXXX").string();
    if (::mkdtemp(Template.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Folder = Template;
    auto StandIn = std::make_unique<TStandInPlayer>(1000);
    Player = StandIn.get();
    Engine = std::make_unique<TKeshMP3>(std::move(StandIn));
}

EngineTest::~EngineTest() {
    // The engine, and with it the player, goes before the folder it may still hold files in;
    // removal errors are swallowed so the destructor never throws.
    Engine.reset();
    std::error_code Ignored;
    std::filesystem::remove_all(Folder, Ignored);
}

std::string EngineTest::WriteFile(const std::string& Name, const TBytes& Bytes) const {
    const std::string FileName = Path(Name);
    std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    return FileName;
}

TBytes EngineTest::ReadFile(const std::string& FileName) const {
    std::ifstream In(FileName, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// TotalBytes and TotalMs are the fixture's own fields, filled in by SaveSegment; EXPECT rather
// than ASSERT, so a failed load still returns whatever out.mp3 holds.
TBytes EngineTest::Cut(const TBytes& Source, int32_t StartMs, int32_t EndMs, TID3v1Tag Tag) {
    Engine->LoadFile(WriteFile("in.mp3", Source));
    EXPECT_TRUE(Engine->Info.Valid);
    EXPECT_TRUE(Engine->SaveSegment(StartMs, EndMs, Path("out.mp3"), Tag, TotalBytes, TotalMs));
    return ReadFile(Path("out.mp3"));
}
