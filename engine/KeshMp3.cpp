#include "KeshMp3.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

#include "FileStreams.h"
#include "FrameWalker.h"
#include "Mp3Header.h"

namespace {

bool IsRegularFile(const std::string& FileName) {
    struct stat Status {};
    return !FileName.empty() && ::stat(FileName.c_str(), &Status) == 0 && S_ISREG(Status.st_mode);
}

// Whether OutFileName names the source itself: the same inode when it exists, else the
// same path once links and dots are resolved. Creating the output would truncate it.
bool NamesSource(const std::string& OutFileName, const TSourceFile& Source, const std::string& SourceName) {
    struct stat Status {};
    if (::stat(OutFileName.c_str(), &Status) == 0)
        return Status.st_dev == Source.Device() && Status.st_ino == Source.Inode();
    std::error_code OutError;
    std::error_code SourceError;
    const auto OutPath = std::filesystem::weakly_canonical(OutFileName, OutError);
    const auto SourcePath = std::filesystem::weakly_canonical(SourceName, SourceError);
    return !OutError && !SourceError && OutPath == SourcePath;
}

// Counts the zero bytes from Start (32-bit positions, as the tag sizes are). False when
// nothing but zero bytes follows, or Start lies past the end.
bool SkipZeroPadding(TSourceFile& Source, int64_t Start, int32_t& ZeroBytes) {
    const int64_t Remaining = std::min<int64_t>(Source.Size() - Start, INT32_MAX - Start);
    ZeroBytes = static_cast<int32_t>(std::max<int64_t>(Remaining, 0));
    int64_t Counted = 0;
    while (Counted < Remaining) {
        const uint8_t* Bytes = nullptr;
        const size_t Available = Source.ViewAvailable(Start + Counted, Bytes);
        if (Available == 0) return false; // the file shrank since it was opened
        const size_t Look =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(Available), Remaining - Counted));
        for (size_t Index = 0; Index < Look; ++Index) {
            if (Bytes[Index] != 0) {
                ZeroBytes = static_cast<int32_t>(Counted + static_cast<int64_t>(Index));
                return true;
            }
        }
        Counted += static_cast<int64_t>(Look);
    }
    return false;
}

// Closes the player when a play-length query leaves early with an error.
struct TPlayerCloser {
    TMediaPlayer& Player;
    ~TPlayerCloser() {
        try {
            Player.Close();
        } catch (const std::exception&) {
        }
    }
};

} // namespace

TKeshMP3::TKeshMP3(const std::string& FileName) : TKeshMP3(CreateGstMediaPlayer(), FileName) {}

TKeshMP3::TKeshMP3(std::unique_ptr<TMediaPlayer> Player, const std::string& FileName)
    : Player(std::move(Player)) {
    if (!this->Player) throw std::invalid_argument("TKeshMP3 needs a media player");
    if (IsRegularFile(FileName)) LoadFile(FileName);
}

TKeshMP3::~TKeshMP3() {
    try {
        Player->Close();
    } catch (const std::exception&) {
    }
}

void TKeshMP3::LoadFile(const std::string& FileName) {
    // A preview of the previous file ends here, also when the new one is no MP3: the
    // player only ever holds the file that Info describes.
    Player->Close();
    Info = TMp3DataInfo{};
    Info.FileName = FileName;

    {
        TSourceFile Source(FileName);
        Info.FileSize = Source.Size();
        AnalyseAudio(Source);
    }

    if (Info.Valid) {
        Player->SetFileName(Info.FileName);
        TPlayerCloser Closer{*Player};
        Player->Open();
        Info.Length = Player->Length();
    }
}

void TKeshMP3::AnalyseAudio(TSourceFile& Source) {
    uint8_t Head[4] = {};
    Source.ReadAt(0, Head, sizeof Head);
    int64_t FrameStart = 0;
    if (std::memcmp(Head, "ID3", 3) == 0) {
        uint8_t SizeBytes[4] = {};
        Source.ReadAt(6, SizeBytes, sizeof SizeBytes);
        Info.ID3v2Size = SynchsafeSize(SizeBytes) + 10;
        if (!SkipZeroPadding(Source, Info.ID3v2Size, Info.ZeroPadding)) return;
        FrameStart = int64_t{Info.ID3v2Size} + Info.ZeroPadding;
        std::memset(Head, 0, sizeof Head);
        if (Source.ReadAt(FrameStart, Head, sizeof Head) < sizeof Head) return;
    } else if (Source.Size() < 4) {
        return;
    }

    TFrameHeader Header;
    if (!DecodeFrameHeader(Head, Header)) return;
    Info.Version = Header.Version;
    Info.Layer = Header.Layer;
    Info.Bitrate = Header.Bitrate;
    Info.SampleRate = Header.SampleRate;
    Info.Padding = Header.Padding;
    Info.Mono = Header.Mono;
    Info.FrameSize = Header.FrameBytes;

    uint8_t At36[4];
    uint8_t AtInfoOffset[4];
    const bool Has36 = Source.ReadAt(FrameStart + 36, At36, 4) == 4;
    const bool HasInfoOffset = Source.ReadAt(FrameStart + Header.InfoTagOffset, AtInfoOffset, 4) == 4;
    Info.Xing = IsInfoTagMarker(Has36 ? At36 : nullptr, HasInfoOffset ? AtInfoOffset : nullptr);
    Info.Valid = true;

    int64_t ApeFooterOffset = Info.FileSize - 32;
    uint8_t Tag[128];
    if (Info.FileSize >= 128 && Source.ReadAt(Info.FileSize - 128, Tag, sizeof Tag) == sizeof Tag &&
        std::memcmp(Tag, "TAG", 3) == 0) {
        Info.ID3v1Size = 128;
        ApeFooterOffset = Info.FileSize - 160;
        std::memcpy(&Info.Tag, Tag, 97); // Header to Year
        if (Tag[125] == 0) {             // version 1.1: 28 comment bytes, a zero, the track
            std::memcpy(Info.Tag.Comment, Tag + 97, 28);
            Info.Tag.Comment[28] = 0;
            Info.Tag.Comment[29] = 0;
            Info.Tag.Track = Tag[126];
        } else {
            std::memcpy(Info.Tag.Comment, Tag + 97, 30);
            Info.Tag.Track = 0;
        }
        Info.Tag.Genre = Tag[127];
    }
    char Footer[8];
    if (ApeFooterOffset >= 0 && Source.ReadAt(ApeFooterOffset, Footer, sizeof Footer) == sizeof Footer &&
        std::memcmp(Footer, "APETAGEX", 8) == 0)
        Info.APESize = 32;
}

bool TKeshMP3::SaveSegment(int32_t StartMs, int32_t EndMs, const std::string& OutFileName, TID3v1Tag Tag,
                           int64_t& TotalBytes, int64_t& TotalMs) {
    TotalBytes = 0;
    TotalMs = 0;
    if (!Info.Valid || !IsRegularFile(Info.FileName)) return false;

    // Declared before the output, so that the output (which may still move queued source
    // bytes) is closed first.
    TSourceFile Source(Info.FileName);
    if (NamesSource(OutFileName, Source, Info.FileName)) return false;
    TOutputFile Output;
    if (!Output.Create(OutFileName)) return false;

    Source.SetPosition(int64_t{Info.ID3v2Size} + Info.ZeroPadding);
    if (StartMs > 0) {
        int64_t SkippedBytes = 0;
        int64_t SkippedMs = 0;
        SkipToTime(Source, StartMs, SkippedBytes, SkippedMs);
    }

    double SummedMs = 0.0;
    const int64_t AudioEnd = Info.FileSize - Info.ID3v1Size - Info.APESize - 4;
    // Widened, so that marks far apart cannot wrap around into a negative span.
    const int64_t SpanMs = int64_t{EndMs} - StartMs;
    while (Source.Position() < AudioEnd && static_cast<double>(SpanMs) > SummedMs) {
        int32_t FrameBytes = 0;
        double FrameMs = 0.0;
        CopyNextFrame(Source, Output, FrameBytes, FrameMs);
        TotalBytes += FrameBytes;
        SummedMs += FrameMs;
    }

    if (std::memcmp(Tag.Header, "TAG", 3) == 0) WriteID3v1Tag(Output, Tag);
    Output.Close();
    TotalMs = static_cast<int64_t>(SummedMs);
    return true;
}

bool TKeshMP3::PlayRange(int64_t FromMs, int64_t ToMs) {
    if (!Info.Valid) return false;
    Player->Close();
    Player->SetFileName(Info.FileName);
    Player->Open();
    // The player counts in signed 32-bit milliseconds: it gets the low 32 bits.
    Player->Seek(static_cast<int32_t>(static_cast<uint32_t>(FromMs)));
    Player->SetEndPos(static_cast<int32_t>(static_cast<uint32_t>(ToMs)));
    Player->Play();
    return Player->Mode() == TPlayerMode::Playing;
}

void TKeshMP3::StopPlay() {
    Player->Close();
}

int64_t TKeshMP3::GetPlayPosition() {
    if (Player->Mode() != TPlayerMode::Playing) return -1;
    return Player->Position();
}

bool TKeshMP3::IsStopped() {
    return Player->Mode() == TPlayerMode::Stopped;
}
