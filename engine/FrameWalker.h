#pragma once
// The frame walker: steps through the audio of a source one frame at a time, reading
// each frame's own header, so that files whose bitrate changes are timed correctly.
// ID3v2 tags between frames and info-tag frames ("Xing", "Info", "VBRI") are stepped
// over without being copied; bytes that are no header are passed over 4 at a time.

#include <cstdint>

#include "FileStreams.h"
#include "KeshMp3.h"

// Skips frames from the source's position until their summed duration reaches TargetMs
// or no more than 4 bytes of the file are left. Returns the position after the last step,
// 0 when no step was made.
int64_t SkipToTime(TSourceFile& Source, int64_t TargetMs, int64_t& SkippedBytes, int64_t& SkippedMs);

// Copies the frame at the source's position to the end of Output (or steps over a tag,
// an info-tag frame or 4 bytes of junk). Returns the new source position. A frame that
// the file cuts short raises EReadError, after the frames before it have been written.
int64_t CopyNextFrame(TSourceFile& Source, TOutputFile& Output, int32_t& FrameBytes, double& FrameMs);

// The same step without an output; a frame cut short is simply passed.
int64_t SkipNextFrame(TSourceFile& Source, int32_t& FrameBytes, double& FrameMs);

// Writes the 128-byte ID3v1 tag: over an ID3v1 tag already ending the output, else
// appended. A Track above 0 makes comment bytes 28 and 29 a version 1.1 track field.
void WriteID3v1Tag(TOutputFile& Output, const TID3v1Tag& Tag);
