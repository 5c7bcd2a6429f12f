#include "InfoFrame.h"

#include <algorithm>
#include <cstring>

#include "FrameCrc.h"
#include "SideInfo.h"

namespace {

constexpr int32_t XingFieldsBytes = 120; // marker, flags, frames, bytes, seek table, quality
// The encoding methods of LAME's extension (the low 4 bits of its byte 9) that say
// constant bitrate.
constexpr int LameMethodCbr = 1;
constexpr int LameMethodCbrTwoPass = 8;

void PutBigEndian(uint8_t* Into, uint32_t Value, int Bytes) {
    for (int Index = Bytes - 1; Index >= 0; --Index) {
        Into[Index] = static_cast<uint8_t>(Value & 0xFF);
        Value >>= 8;
    }
}

} // namespace

std::array<uint8_t, 4> FrameHeaderBytes(const uint8_t* Model, int32_t BitrateIndex, bool Padding,
                                        bool KeepModeExtension) {
    return {0xFF, Model[1], // sync, version, layer and protection
            static_cast<uint8_t>((BitrateIndex << 4) | (Model[2] & 0x0D) | (Padding ? 2 : 0)),
            static_cast<uint8_t>(KeepModeExtension ? Model[3] : Model[3] & 0xCF)};
}

int32_t FrameBytesOf(const std::array<uint8_t, 4>& Header) {
    TFrameHeader Decoded;
    return DecodeFrameHeader(Header.data(), Decoded) ? Decoded.FrameBytes : 0;
}

int32_t ChooseBitrateIndex(const uint8_t* Model, int32_t MinBytes, int32_t Preferred) {
    if (Preferred >= 1 && Preferred <= 14 && FrameBytesOf(FrameHeaderBytes(Model, Preferred)) >= MinBytes)
        return Preferred;
    for (int32_t Index = 1; Index <= 14; ++Index)
        if (FrameBytesOf(FrameHeaderBytes(Model, Index)) >= MinBytes) return Index;
    return 14; // the longest frame there is (no standard rate needs more)
}

TFrameBytes BuildSilentFrame(const std::array<uint8_t, 4>& Header, const uint8_t* Reservoir,
                             size_t ReservoirBytes, size_t FrameLength) {
    TFrameHeader Decoded;
    if (!DecodeFrameHeader(Header.data(), Decoded) && !DecodeFreeFormatHeader(Header.data(), Decoded))
        return {};
    TFrameBytes Frame(FrameLength > 0 ? FrameLength : static_cast<size_t>(Decoded.FrameBytes), 0);
    const size_t DataStart = static_cast<size_t>(DataAreaOffset(Header.data(), Decoded));
    if (Frame.size() < DataStart) return {};
    std::copy(Header.begin(), Header.end(), Frame.begin());
    const size_t Take = std::min(ReservoirBytes, Frame.size() - DataStart);
    if (Take > 0) std::memcpy(Frame.data() + Frame.size() - Take, Reservoir + (ReservoirBytes - Take), Take);
    SetFrameCrc(Frame.data(), Decoded);
    return Frame;
}

TFrameBytes BuildSelfContainedFrame(const uint8_t* Frame, const TFrameHeader& Header, int32_t BitrateIndex,
                                    const uint8_t* Reservoir, size_t ReservoirBytes) {
    const std::array<uint8_t, 4> Head = FrameHeaderBytes(Frame, BitrateIndex, false, true);
    const size_t SideBytes = static_cast<size_t>(SideInfoBytes(Header));
    const size_t DataAt = static_cast<size_t>(DataAreaOffset(Head.data(), Header));
    const size_t SourceData = static_cast<size_t>(DataAreaOffset(Frame, Header));
    const size_t OwnData =
        static_cast<size_t>(Header.FrameBytes) - std::min(SourceData, static_cast<size_t>(Header.FrameBytes));
    // The main data stream from where main_data_begin points: the reservoir bytes, then
    // the frame's own data area. Its main data comes first; the rest belongs to the frames
    // after it, which count back from the frame's end.
    std::vector<uint8_t> Stream(Reservoir, Reservoir + ReservoirBytes);
    Stream.insert(Stream.end(), Frame + SourceData, Frame + SourceData + OwnData);
    const size_t MainData = static_cast<size_t>(MainDataBytes(Frame, Header));
    const size_t Length = static_cast<size_t>(FrameBytesOf(Head));
    if (Length < DataAt + Stream.size() || MainData > Stream.size()) return {};

    TFrameBytes Rebuilt(Length, 0);
    std::copy(Head.begin(), Head.end(), Rebuilt.begin());
    const uint8_t* Side = Frame + SideInfoOffset(Frame);
    uint8_t* RebuiltSide = Rebuilt.data() + SideInfoOffset(Head.data());
    std::copy(Side, Side + SideBytes, RebuiltSide);
    SetMainDataBegin(RebuiltSide, Header, 0);
    std::copy(Stream.begin(), Stream.begin() + static_cast<std::ptrdiff_t>(MainData),
              Rebuilt.begin() + static_cast<std::ptrdiff_t>(DataAt));
    std::copy(Stream.begin() + static_cast<std::ptrdiff_t>(MainData), Stream.end(),
              Rebuilt.end() - static_cast<std::ptrdiff_t>(Stream.size() - MainData));
    SetFrameCrc(Rebuilt.data(), Header);
    return Rebuilt;
}

std::vector<TFrameBytes> RebuildFrames(const std::vector<TRebuildFrame>& Frames,
                                       const std::vector<uint8_t>& Stream, size_t TailBytes) {
    if (Frames.empty() || Frames.size() > 2 || Frames[0].MainDataAt != 0 || TailBytes > Stream.size())
        return {};
    const TFrameHeader& Header = Frames[0].Header;
    const size_t SideBytes = static_cast<size_t>(SideInfoBytes(Header));
    const size_t MaxBegin = static_cast<size_t>(MaxMainDataBegin(Header));
    const auto DataBytes = [&](int32_t Index) {
        const std::array<uint8_t, 4> Head = FrameHeaderBytes(Frames[0].Frame, Index);
        return static_cast<size_t>(FrameBytesOf(Head) - DataAreaOffset(Head.data(), Header));
    };
    // The smallest bitrates whose data areas hold the stream: each frame's main data
    // within reach of its own data area (at most MaxBegin before it, never after it) and
    // ending inside it.
    std::vector<int32_t> Indices;
    for (int32_t First = 1; First <= 14 && Indices.empty(); ++First) {
        const size_t Data0 = DataBytes(First);
        if (Frames[0].MainDataBytes > Data0) continue;
        if (Frames.size() == 1) {
            if (Data0 >= Stream.size()) Indices = {First};
            continue;
        }
        const TRebuildFrame& Second = Frames[1];
        if (Second.MainDataAt > Data0 || Data0 - Second.MainDataAt > MaxBegin) continue;
        for (int32_t Next = 1; Next <= 14; ++Next) {
            const size_t Total = Data0 + DataBytes(Next);
            if (Total >= Stream.size() && Second.MainDataAt + Second.MainDataBytes <= Total) {
                Indices = {First, Next};
                break;
            }
        }
    }
    if (Indices.empty()) return {};

    // The stream laid out over their data areas; zero bytes fill what is left, before the
    // tail that the frames after them count back into.
    size_t Capacity = 0;
    for (const int32_t Index : Indices)
        Capacity += DataBytes(Index);
    std::vector<uint8_t> Data(Stream.begin(), Stream.end() - static_cast<std::ptrdiff_t>(TailBytes));
    Data.resize(Capacity - TailBytes, 0);
    Data.insert(Data.end(), Stream.end() - static_cast<std::ptrdiff_t>(TailBytes), Stream.end());

    std::vector<TFrameBytes> Rebuilt;
    size_t DataAt = 0;
    for (size_t Frame = 0; Frame < Indices.size(); ++Frame) {
        const uint8_t* Source = Frames[Frame].Frame;
        const std::array<uint8_t, 4> Head = FrameHeaderBytes(Source, Indices[Frame], false, true);
        TFrameBytes Bytes(Head.begin(), Head.end());
        Bytes.resize(static_cast<size_t>(SideInfoOffset(Head.data())), 0); // the CRC, set last
        const uint8_t* Side = Source + SideInfoOffset(Source);
        Bytes.insert(Bytes.end(), Side, Side + SideBytes);
        SetMainDataBegin(Bytes.data() + SideInfoOffset(Head.data()), Frames[Frame].Header,
                         static_cast<int32_t>(DataAt - Frames[Frame].MainDataAt));
        const size_t Length = DataBytes(Indices[Frame]);
        Bytes.insert(Bytes.end(), Data.begin() + static_cast<std::ptrdiff_t>(DataAt),
                     Data.begin() + static_cast<std::ptrdiff_t>(DataAt + Length));
        DataAt += Length;
        SetFrameCrc(Bytes.data(), Frames[Frame].Header);
        Rebuilt.push_back(std::move(Bytes));
    }
    return Rebuilt;
}

int32_t InfoFrameMinBytes(const TFrameHeader& Header) {
    return Header.InfoTagOffset + XingFieldsBytes + LameExtensionBytes;
}

TFrameBytes BuildInfoFrame(const std::array<uint8_t, 4>& Header, const TInfoFrameContent& Content) {
    TFrameBytes Frame(static_cast<size_t>(FrameBytesOf(Header)), 0);
    TFrameHeader Decoded;
    DecodeFrameHeader(Header.data(), Decoded);
    std::copy(Header.begin(), Header.end(), Frame.begin());

    uint8_t* Xing = Frame.data() + Decoded.InfoTagOffset;
    std::memcpy(Xing, Content.Vbr ? "Xing" : "Info", 4);
    PutBigEndian(Xing + 4, 0x0F, 4); // frames, bytes, seek table and quality present
    PutBigEndian(Xing + 8, Content.Frames, 4);
    PutBigEndian(Xing + 12, Content.Bytes, 4);
    std::copy(Content.Toc.begin(), Content.Toc.end(), Xing + 16);
    PutBigEndian(Xing + 116, Content.Quality, 4);

    uint8_t* Lame = Xing + XingFieldsBytes;
    if (Content.SourceLame != nullptr) {
        std::memcpy(Lame, Content.SourceLame, LameExtensionBytes);
        // A "Xing" header whose method says constant bitrate leaves readers that believe
        // the method (MediaInfo) without a length: the method becomes "unknown".
        const int Method = Lame[9] & 0x0F;
        if (Content.Vbr && (Method == LameMethodCbr || Method == LameMethodCbrTwoPass))
            Lame[9] = static_cast<uint8_t>(Lame[9] & 0xF0);
    } else {
        std::memcpy(Lame, DefaultEncoder, 9);
        Lame[9] = Content.Vbr ? 0 : LameMethodCbr; // revision 0; method unknown, or constant bitrate
    }
    std::fill(Lame + 11, Lame + 19, 0); // peak, radio and audiophile ReplayGain
    Lame[19] &= 0x3F;                   // no-gap flags: the cut stands on its own
    const uint32_t DelayAndPadding =
        (static_cast<uint32_t>(std::clamp(Content.EncoderDelay, 0, 4095)) << 12) |
        static_cast<uint32_t>(std::clamp(Content.EncoderPadding, 0, 4095));
    PutBigEndian(Lame + 21, DelayAndPadding, 3);
    PutBigEndian(Lame + 28, Content.Bytes, 4);
    PutBigEndian(Lame + 32, Content.MusicCrc, 2);
    // The frame's CRC covers its side information, which the marker may reach into; the
    // extension's CRC covers the frame's CRC.
    SetFrameCrc(Frame.data(), Decoded);
    const size_t CrcOffset = static_cast<size_t>(Lame + 34 - Frame.data());
    PutBigEndian(Lame + 34, LameCrc16(Frame.data(), CrcOffset), 2);
    return Frame;
}

int64_t SeekTableFrame(int Entry, int64_t AudioFrames) {
    return Entry * AudioFrames / SeekTableEntries;
}

std::array<uint8_t, SeekTableEntries> SeekTable(const std::array<int64_t, SeekTableEntries>& FramePositions,
                                                int64_t TotalBytes) {
    std::array<uint8_t, SeekTableEntries> Table{};
    if (TotalBytes <= 0) return Table;
    for (size_t Entry = 0; Entry < Table.size(); ++Entry)
        Table[Entry] = static_cast<uint8_t>(std::min<int64_t>(255, FramePositions[Entry] * 256 / TotalBytes));
    return Table;
}
