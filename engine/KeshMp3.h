#pragma once
// The MP3 engine: analyses an MP3 file, copies the whole frames of a time range into
// a new file with an optional ID3v1 tag, and drives preview playback.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "FrameIndex.h"
#include "GainSettings.h"
#include "ID3v1Tag.h"
#include "ID3v2Tag.h"
#include "MediaPlayer.h"

class TSourceFile;
class TOutputFile;

struct TMp3DataInfo {
    std::string FileName;
    int64_t FileSize = 0;
    bool Valid = false;
    int32_t Bitrate = 0, SampleRate = 0, FrameSize = 0;
    double Version = 0.0;
    int32_t Layer = 0, Padding = 0;
    bool Mono = false, Xing = false;
    int32_t ID3v1Size = 0, ID3v2Size = 0, APESize = 0, ZeroPadding = 0;
    int64_t Length = 0;
    TID3v1Tag Tag{};

    // The exact timeline, counted from the frames themselves (the player only plays).
    // Length above is TotalSamples in milliseconds on this same timeline.
    int64_t AudioStart = 0;       // first byte of the first audio frame
    int64_t AudioEnd = 0;         // one past the last byte of the audio (tags at the end excluded)
    int64_t AudioFrames = 0;      // complete audio frames; marker frames and junk not counted
    int32_t SamplesPerFrame = 0;  // of every audio frame (one version, layer and rate per file)
    bool VariableBitrate = false; // the audio frames differ in bitrate
    int32_t AverageBitrate = 0;   // kbit/s over the audio frames (Bitrate is the first frame's)
    bool LameHeader = false;      // a LAME header whose counts match the frames gave delay and padding
    int32_t EncoderDelay = 0;     // samples, from that header; 0 without one
    int32_t EncoderPadding = 0;   // samples, from that header; 0 without one
    int64_t TotalSamples = 0;     // samples per channel that a gapless decoder plays
};

// Samples that an MPEG audio decoder puts out before the encoder's first sample (the
// filter bank's delay), which a gapless decoder skips with the encoder's own delay.
inline constexpr int32_t DecoderDelaySamples = 529;

class TKeshMP3 {
public:
    // An empty name analyses nothing. Uses the real GStreamer player.
    explicit TKeshMP3(const std::string& FileName = {});
    // With a player of the caller's choice (tests use a stand-in or a silent sink).
    explicit TKeshMP3(std::unique_ptr<TMediaPlayer> Player, const std::string& FileName = {});
    ~TKeshMP3();
    TKeshMP3(const TKeshMP3&) = delete;
    TKeshMP3& operator=(const TKeshMP3&) = delete;

    TMp3DataInfo Info;
    // Fades and a volume change that SaveSegment makes (Layer III only; others are refused
    // with EGainRefused). None by default: the frames are copied as they are.
    TGainSettings Gain;
    // What the last SaveSegment's gain changed.
    TGainReport GainReport;
    // The analysed file's ID3v2 tag, which every cut starts with.
    TID3v2Source ID3v2;
    // What SaveSegment does with that tag: keep it, with these fields changed, or leave it out.
    bool KeepID3v2 = true;
    TID3v2Changes ID3v2Changes;
    // What the user should know about the last save's ID3v2 tag (left out as damaged,
    // or written as the source's bytes); empty when nothing.
    std::string SaveNote;

    void LoadFile(const std::string& FileName);
    bool SaveSegment(int32_t StartMs, int32_t EndMs, const std::string& OutFileName, TID3v1Tag Tag,
                     int64_t& TotalBytes, int64_t& TotalMs);
    bool PlayRange(int64_t FromMs, int64_t ToMs);
    void StopPlay();
    int64_t GetPlayPosition();
    bool IsStopped();

private:
    // The reading part of LoadFile: the tags, the first frame header and its marker.
    void AnalyseAudio(TSourceFile& Source);
    // The walk over the audio: frame count, bitrates, the LAME header and the length.
    void CountFrames(TSourceFile& Source);
    // The audio frames [FirstFrame, EndFrame) that a cut of whole frames takes.
    void WholeFramesOf(int32_t StartMs, int32_t EndMs, int64_t& FirstFrame, int64_t& EndFrame) const;
    // Writes the kept ID3v2 tag for a cut of Span at the start of Output; sets SaveNote.
    void WriteID3v2(TOutputFile& Output, const TID3v2CutSpan& Span);

    std::unique_ptr<TMediaPlayer> Player;
    // How far the player's clock runs behind the timeline, in ms: GStreamer takes a LAME
    // header's delay off whatever its frame count, the timeline only when the count holds.
    int64_t PreviewLeadMs = 0;
    // The analysed file's frames, kept by the analysis' walk so that a cut need not
    // walk them again.
    TFrameIndex Frames;
};
