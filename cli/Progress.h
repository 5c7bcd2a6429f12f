#pragma once
// The progress line on standard error while a batch or a split runs: shown only when
// standard error is a terminal, rewritten in place, and cleared before any other line.

#include <string>

class TProgress {
public:
    TProgress();
    // The file Number of Count is being read.
    void StartFile(const std::string& FileName, int Number, int Count);
    // Its piece Number of Count is being written to Name.
    void StartPiece(const std::string& Name, int Number, int Count);
    // Removes the line, if one is shown.
    void Clear();

private:
    void Show(const std::string& Text);

    bool Terminal = false;
    bool Shown = false;
    std::string FilePart;
};
