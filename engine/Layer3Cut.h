#pragma once
// Writes a sample-exact cut of a Layer III source, in four phases:
//  1. find the cut's first frame (a frame or two before the first marked sample, for the
//     decoder's overlap) and the bit-reservoir bytes that it and the frames after it
//     take from the frames left out;
//  2. choose the lead-in: the first frame (or two) rebuilt to hold those bytes itself,
//     or a silent frame before it that carries them;
//  3. copy the body: the source's frames byte for byte (one run where the analysis'
//     index finds them), a frame before the first played one silenced where its
//     reservoir is missing, and the frames a gain setting changes;
//  4. finish the header frame ("Xing"/"Info" with LAME's extension) over the place kept
//     for it: counts, seek table, and the cut's own delay and padding, which trim what
//     the decoder needs but the marks leave out.
// A gapless decoder so plays exactly the marked samples, as it plays them from the
// source. The technique is pcutmp3's: rebuild the first frame around the reservoir and
// describe the cut in a LAME header whose delay and padding the decoder trims.

#include <cstdint>

#include "CutPlan.h"
#include "FileStreams.h"
#include "FrameIndex.h"
#include "GainPlan.h"
#include "Mp3Header.h"
#include "Mp3Types.h"

struct TLayer3CutSource {
    TSourceFile& File;
    int64_t AudioStart = 0; // the audio to walk, as the analysis found it
    int64_t AudioEnd = 0;
    TFrameHeader Reference;                 // the header of its first frame
    const uint8_t* LameExtension = nullptr; // the source's 36 bytes, when it has them
    uint32_t Quality = 0;                   // the source's header-frame quality value
    const TFrameIndex* Index = nullptr;     // of its frames, when the analysis kept one
    TGainSettings Gain{};                   // fades and a volume change; none by default
};

struct TLayer3CutResult {
    int64_t Bytes = 0;   // written: header frame and audio frames
    int64_t Samples = 0; // that a gapless decoder plays
    TGainReport Gain;    // what the gain settings changed
};

// Writes the cut into Output after what it holds (nothing, or an ID3v2 tag). Writes
// nothing for an empty plan or when the source has no frame at the plan's first one.
TLayer3CutResult WriteLayer3Cut(const TLayer3CutSource& Source, const TCutPlan& Plan, TOutputFile& Output);

// The plan of a cut of the marks [StartMs, EndMs) of the analysed file Info (Layer III
// with a bitrate in its headers), on the timeline the analysis set.
TCutPlan PlanLayer3Cut(const TMp3DataInfo& Info, const TFrameHeader& Reference, int64_t StartMs,
                       int64_t EndMs);

// Writes the planned cut of the analysed file Info. Index, when not null, is the index of
// Info's frames that the analysis kept.
TLayer3CutResult WriteLayer3Cut(TSourceFile& File, const TMp3DataInfo& Info, const TFrameHeader& Reference,
                                const TFrameIndex* Index, const TCutPlan& Plan, TOutputFile& Output,
                                const TGainSettings& Gain = {});
