#pragma once
// Audacity's label files: one label a line, "start<TAB>end<TAB>text" with the times in
// seconds. A region label (end after start) is a piece of its own; a point label (end
// equal to start) is a split point, and its text names the piece that starts there.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SplitPoints.h"

struct TLabel {
    int64_t StartMs = 0;
    int64_t EndMs = 0;
    std::string Text;
    int Line = 0;

    bool IsPoint() const { return EndMs == StartMs; }
};

struct TLabelFile {
    std::string FileName; // for messages
    std::vector<TLabel> Labels;
};

// Reads the labels; FileName names the file in messages. Lines of frequencies ("\" and
// two numbers, written for spectral labels) are skipped. Throws ESplitPointsError
// (exit status 2): "FILE:LINE: reason" for a line without two times, an end before its
// start, labels out of order, a file with no label, or UTF-16 text.
TLabelFile ParseLabelFile(std::string_view Bytes, const std::string& FileName, int CodePage);
TLabelFile ReadLabelFile(const std::string& FileName, int CodePage);

// Region labels give one piece each; point labels cut the audio into the pieces between
// them (from 0 to the end). A file with both kinds takes only its regions as pieces. A
// label at or past the end of the audio is refused, naming its line; a region that
// reaches past it ends there.
std::unique_ptr<TSplitPoints> SplitByLabels(TLabelFile Labels);
