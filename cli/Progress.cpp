/*
 * Keeps one status line on standard error. StartFile stores the "[n/m] file" prefix, and
 * StartPiece adds the piece to it. Show rewrites the line in place only on a terminal and records
 * that a line is shown, so Clear erases it only once.
 */
#include "Progress.h"

#include <cstdio>

#include <unistd.h>

TProgress::TProgress() : Terminal(::isatty(STDERR_FILENO) == 1) {}

void TProgress::StartFile(const std::string& FileName, int Number, int Count) {
    FilePart =
        Count > 1 ? "[" + std::to_string(Number) + "/" + std::to_string(Count) + "] " + FileName : FileName;
    Show(FilePart);
}

void TProgress::StartPiece(const std::string& Name, int Number, int Count) {
    if (Count <= 1) return;
    Show(FilePart + ": piece " + std::to_string(Number) + "/" + std::to_string(Count) + " " + Name);
}

void TProgress::Clear() {
    if (!Shown) return;
    // A carriage return followed by erase-to-end-of-line wipes the shown text without starting a
    // new line.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    Shown = false;
}

void TProgress::Show(const std::string& Text) {
    if (!Terminal) return;
    // Kept to one line of a narrow terminal, so that \r returns to its start.
    std::string Line = "clipvane-cut: " + Text;
    // A line of 79 bytes is kept as it is; a longer line becomes 76 bytes plus "...", 79 in all.
    if (Line.size() > 79) Line = Line.substr(0, 76) + "...";
    std::fprintf(stderr, "\r\033[K%s", Line.c_str());
    std::fflush(stderr);
    Shown = true;
}
