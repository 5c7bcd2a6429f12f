#pragma once
// The record that the analysis fills and the cut and the window read: the facts of an
// analysed file, with the decoder's delay that its timeline counts. Nothing here plays;
// the preview and its player live apart (Mp3Preview.h).

#include <cstdint>
#include <string>

#include "ID3v1Tag.h"

// The channel mode field of a frame header, by its code.
enum class TChannelMode : int32_t { Stereo = 0, JointStereo = 1, DualChannel = 2, SingleChannel = 3 };

struct TMp3DataInfo {
    std::string FileName;
    int64_t FileSize = 0;
    bool Valid = false;
    int32_t Bitrate = 0, SampleRate = 0, FrameSize = 0;
    double Version = 0.0;
    int32_t Layer = 0, Padding = 0;
    bool Mono = false, Xing = false;
    bool FreeFormat = false; // bitrate index 0: every frame as long as the first
    int32_t ID3v1Size = 0, ID3v2Size = 0, APESize = 0, ZeroPadding = 0;
    int64_t Length = 0;
    TID3v1Tag Tag{};

    // The exact timeline, counted from the frames themselves (the player only plays).
    // Length above is TotalSamples in milliseconds on this same timeline.
    int64_t AudioStart = 0;      // first byte of the first audio frame
    int64_t AudioEnd = 0;        // one past the last byte of the audio (tags at the end excluded)
    int64_t AudioFrames = 0;     // complete audio frames; marker frames and junk not counted
    int32_t SamplesPerFrame = 0; // of every audio frame (one version, layer and rate per file)
    TChannelMode ChannelMode = TChannelMode::Stereo; // of the first audio frame; Mono is SingleChannel
    bool VariableBitrate = false;                    // the audio frames differ in bitrate
    int32_t AverageBitrate = 0; // kbit/s over the audio frames (Bitrate is the first frame's)
    bool LameHeader = false;    // a LAME header whose counts match the frames gave delay and padding
    int32_t EncoderDelay = 0;   // samples, from that header; 0 without one
    int32_t EncoderPadding = 0; // samples, from that header; 0 without one
    int64_t TotalSamples = 0;   // samples per channel that a gapless decoder plays
    // Decoded samples before the timeline's 0, which a gapless decoder skips: the encoder's
    // delay and the decoder's own with a LAME header, else 0. Frame k begins on the
    // timeline at k * SamplesPerFrame - LeadSamples.
    int64_t LeadSamples = 0;
    // Where the stream changes format (another sample rate, MPEG version or layer: two
    // files joined), in ms on the timeline: the audio counted above ends there, and
    // only the part before it can be cut. -1 when it does not change.
    int64_t FormatChangeMs = -1;
    int32_t FormatChangeSampleRate = 0; // the sample rate after the change
};

// Samples that an MPEG audio decoder puts out before the encoder's first sample (the
// filter bank's delay), which a gapless decoder skips with the encoder's own delay.
inline constexpr int32_t DecoderDelaySamples = 529;
