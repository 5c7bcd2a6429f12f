#pragma once
// One MP3 file analysed: its facts (the tags, the first frame header, the frames and the
// exact timeline they give) and cuts of whole frames, or sample-exact in Layer III, from
// it into a new file with an optional ID3v1 tag. Plays nothing: see Mp3Preview.h.

#include <cstdint>
#include <string>

#include "FrameIndex.h"
#include "FrameLoudness.h"
#include "GainSettings.h"
#include "ID3v2Tag.h"
#include "Mp3Types.h"
#include "SaveError.h"

class TSourceFile;
class TOutputFile;

// One save: the marks, the output and its tag, and how the output is put in place.
struct TSaveRequest {
    int64_t StartMs = 0;
    int64_t EndMs = 0; // at or past the length: to the end of the audio
    std::string OutFileName;
    TID3v1Tag Tag{};     // written when its Header is "TAG"
    bool Replace = true; // an existing file of that name is replaced (else refused)
    // >= 0: the cut goes to this open descriptor (a pipe) and OutFileName only names it
    // in errors.
    int StreamFd = -1;
};

struct TSaveResult {
    TSaveError Error; // None when the output was written to the end
    int64_t TotalBytes = 0;
    int64_t TotalMs = 0;
};

class TMp3Analysis {
public:
    // An empty name, or one that names no regular file, analyses nothing.
    explicit TMp3Analysis(const std::string& FileName = {});
    TMp3Analysis(const TMp3Analysis&) = delete;
    TMp3Analysis& operator=(const TMp3Analysis&) = delete;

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

    // Analyses the file and fills Info; Info.Valid tells whether it holds MPEG audio.
    // Throws the file layer's errors (EFOpenError, EReadError).
    void LoadFile(const std::string& FileName);
    // Writes the marked audio; every failure of the files comes back as a typed error, none
    // is thrown for their sake (EGainRefused still is, for fades the stream cannot have).
    // Marks that hold no audio are refused (NothingToWrite) before any file is made. The
    // temporary output is gone whatever happens. An end mark at or past the length takes
    // the audio to its end.
    TSaveResult Save(const TSaveRequest& Request);
    // Whether OutFileName can take a save's output, checked before any work: not the
    // source, not a folder, device or pipe, not an existing file unless Replace.
    TSaveError CheckOutput(const std::string& OutFileName, bool Replace) const;
    // Save in the long-standing form: false when there is no source, it has gone, the
    // marks hold no audio or the output cannot be made (LastSaveFailure tells which); a
    // read or write failure during the copy is thrown (EReadError, EWriteError), and a
    // source that cannot be opened (EFOpenError). Marks in 32 bits, as the window's
    // position bar holds them: an end mark of INT32_MAX, the most they say, takes the
    // audio to its end, however long it is.
    bool SaveSegment(int32_t StartMs, int32_t EndMs, const std::string& OutFileName, TID3v1Tag Tag,
                     int64_t& TotalBytes, int64_t& TotalMs);
    // Marks in 64 bits: an end mark at or past the length takes the audio to its end.
    bool SaveSegment(int64_t StartMs, int64_t EndMs, const std::string& OutFileName, TID3v1Tag Tag,
                     int64_t& TotalBytes, int64_t& TotalMs);
    // Why the last Save or SaveSegment failed; None after one that saved.
    TSaveFailure LastSaveFailure() const { return SaveFailure; }

    // How far a player's clock runs behind the timeline, in ms (ahead when negative):
    // GStreamer takes a LAME header's delay off whatever its frame count, the timeline
    // only when the count holds; the timeline takes an ffmpeg header's delay off too,
    // GStreamer does not.
    int64_t PlayerLagMs() const { return PlayerLag; }

    // The loudness of each Layer III frame, collected by the analysis' walk (empty for
    // other layers and free format). Frame k starts at timeline sample
    // k * SamplesPerFrame - Info.LeadSamples.
    const TFrameLoudness& FrameLoudness() const { return Loudness; }
    // Whether LoadFile collects it (on by default; the benchmark compares).
    void SetCollectLoudness(bool Collect) { CollectLoudness = Collect; }

private:
    // The reading part of LoadFile: the tags, the first frame header and its marker.
    void AnalyseAudio(TSourceFile& Source);
    // The walk over the audio: frame count, bitrates, the LAME header and the length.
    void CountFrames(TSourceFile& Source);
    // The audio frames [FirstFrame, EndFrame) that a cut of whole frames takes.
    void WholeFramesOf(int64_t StartMs, int64_t EndMs, int64_t& FirstFrame, int64_t& EndFrame) const;
    // The first audio frame that starts at or after timeline millisecond Ms.
    int64_t FirstFrameFrom(int64_t Ms) const;
    // Writes the kept ID3v2 tag for a cut of Span at the start of Output; sets SaveNote.
    void WriteID3v2(TOutputFile& Output, const TID3v2CutSpan& Span);
    // The copy of Save: creates Output once the marks are known to hold audio, and fills
    // it; returns why it wrote nothing (NothingToWrite, or what creating it gave). Throws
    // EReadError, EWriteError.
    TSaveError WriteSegment(TSourceFile& Source, const TSaveRequest& Request, TOutputFile& Output,
                            TSaveResult& Result);
    // Creates Output as Request asks: a temporary file beside the output, or one for a stream.
    static TSaveError CreateOutput(const TSaveRequest& Request, TOutputFile& Output);

    int64_t PlayerLag = 0;
    TSaveFailure SaveFailure = TSaveFailure::None;
    // The analysed file's frames, kept by the analysis' walk so that a cut need not
    // walk them again.
    TFrameIndex Frames;
    TFrameLoudness Loudness;
    bool CollectLoudness = true;
};
