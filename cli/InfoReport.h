#pragma once
// What `clipvane-cut info` prints about an analysed file: a block of labelled lines for
// people, or one JSON object on one line for scripts. The JSON field names are stable
// (the manual page lists them).

#include <string>

#include "ID3v2Tag.h"
#include "Mp3Types.h"

// The channel mode of the first audio frame ("stereo", "joint stereo", "dual channel",
// "mono"); Info must describe a valid file.
std::string ChannelModeOf(const TMp3DataInfo& Info);

// The facts as lines for people, the file's name first. CodePage converts the ID3v1 text.
std::string InfoText(const TMp3DataInfo& Info, const TID3v2Source& ID3v2, const std::string& ChannelMode,
                     int CodePage);

// The facts as one JSON object, without a line break.
std::string InfoJson(const TMp3DataInfo& Info, const TID3v2Source& ID3v2, const std::string& ChannelMode,
                     int CodePage);

// Text as a JSON string, quotes included. Bytes that are not UTF-8 become U+FFFD.
std::string JsonString(const std::string& Text);
