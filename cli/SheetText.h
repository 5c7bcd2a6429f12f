#pragma once
// The text of a CUE sheet or a label file as lines of UTF-8: a UTF-8 byte-order mark
// skipped, CR LF and lone CR line ends taken as line ends, and a file that is not UTF-8
// read in the locale's code page, as ID3v1 text is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines, or no value for UTF-16 text (a byte-order mark of it, or zero bytes).
std::optional<std::vector<std::string>> SheetLines(std::string_view Bytes, int CodePage);

// The whole file; no value when it cannot be read, and then Error is the errno.
std::optional<std::string> ReadSheetFile(const std::string& FileName, int& Error);
