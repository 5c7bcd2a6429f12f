#pragma once
// Writes a sample-exact cut of a Layer III source: a fresh header frame, a helper frame
// with the bit-reservoir bytes that the first frames take from frames left out, then
// the source's frames byte for byte. The header frame's delay and padding trim what the
// decoder needs but the marks leave out, so a gapless decoder plays exactly the marked
// samples, as the same decoder plays them from the source.

#include <cstdint>
#include <functional>
#include <memory>

#include "CutPlan.h"
#include "FileStreams.h"
#include "Mp3Header.h"

struct TCutFrame {
    int64_t Offset = 0; // of its first header byte in the source
    int32_t Bytes = 0;  // whole frame
    TFrameHeader Header;
    int64_t Index = 0; // 0-based among the source's audio frames
};

// The source's audio frames, in order.
class TCutFrames {
public:
    virtual ~TCutFrames() = default;
    virtual bool Next(TCutFrame& Frame) = 0;
};

// A second walk from a frame's offset (the frame's own index given), to look ahead.
using TCutFramesFrom = std::function<std::unique_ptr<TCutFrames>(int64_t Offset, int64_t Index)>;

struct TLayer3CutSource {
    TSourceFile& File;
    TCutFrames& Frames;
    TCutFramesFrom LookAhead;
    const uint8_t* LameExtension = nullptr; // the source's 36 bytes, when it has them
    uint32_t Quality = 0;                   // the source's header-frame quality value
};

struct TLayer3CutResult {
    int64_t Bytes = 0;   // written: header frame and audio frames
    int64_t Samples = 0; // that a gapless decoder plays
};

// Writes the cut into Output, which must be empty. Writes nothing for an empty plan or
// when the source has no frame at the plan's first one.
TLayer3CutResult WriteLayer3Cut(const TLayer3CutSource& Source, const TCutPlan& Plan, TOutputFile& Output);
