#pragma once
// The command line of clipvane-cut: the command, its files, times and options. Reading
// it checks everything that does not depend on a file; anything wrong there is a usage
// error, reported as one line.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GainOptions.h"
#include "TimeWords.h"

enum class TCommand { Help, Version, Info, Cut, Split, Pauses };

// A usage error: what() is the one line to show.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Tag fields given on the command line (UTF-8, as typed); a field not given is empty.
struct TTagOptions {
    std::optional<std::string> Title, Artist, Album, Year, Comment, Track;
    std::optional<int> GenreIndex; // 0..147
    bool CopyTag = false;          // start from the source's own ID3v1 tag
    bool NumberTracks = false;     // split: each piece's track is its number

    bool Any() const {
        return Title || Artist || Album || Year || Comment || Track || GenreIndex || CopyTag || NumberTracks;
    }
};

struct TCommandLine {
    TCommand Command = TCommand::Help;
    std::vector<std::string> Files;
    bool Json = false;
    TTimeWord From{};               // cut: 0 when not given
    TTimeWord To{0, true};          // cut: the end when not given
    std::vector<TTimeWord> SplitAt; // split: strictly increasing
    std::string Output;             // cut: the file; split: the pattern
    bool Force = false;
    TTagOptions Tag;
    TGainOptions Gain;                // cut, split: fades, volume, normalisation
    bool Loudness = false;            // info: measure loudness and peak (decodes the audio)
    bool KeepID3v2 = true;            // cut, split: the source's ID3v2 tag starts each output
    bool AtChapters = false;          // split: at the starts of the source's chapters
    bool AtPauses = false;            // split: in the middle of each pause
    bool TrimSilence = false;         // cut: the marks moved past silence at either end
    bool Fast = false;                // pauses: from the frames' loudness, without decoding
    std::optional<double> BelowDb;    // pauses: quieter than this (dBFS)
    std::optional<double> MinSeconds; // pauses: at least this long
};

// Reads the arguments after the program's name. Throws EUsageError.
TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments);

// A split piece's file name: %n is Number zero-padded to the digits of Count, %f the
// source's name without folder and extension, %t the piece's title made safe for a file
// name (its number when it has none), %% a percent sign.
std::string PieceFileName(const std::string& Pattern, int Number, int Count, const std::string& SourceFile,
                          const std::string& Title = {});

// Text (UTF-8) as one part of a file name: no folder separators, no control characters
// and none of the characters other systems refuse (\ : * ? " < > |), which become "_";
// no blanks or dots at either end; at most 200 bytes, cut between characters. Empty
// when nothing is left.
std::string SafeFileNamePart(const std::string& Text);

// Whether the pattern is well formed (only %n, %f, %t and %%) and names each piece apart
// (holds %n, or %t, when there is more than one piece). Throws EUsageError when not.
void CheckPattern(const std::string& Pattern, int Count);
