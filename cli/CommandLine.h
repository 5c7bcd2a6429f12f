#pragma once
// The command line of clipvane-cut: the command, its files, times and options. Reading
// it checks everything that does not depend on a file; anything wrong there is a usage
// error, reported as one line.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GainOptions.h"
#include "PieceNames.h"
#include "SplitPoints.h"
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
    TTimeWord From{};      // cut: 0 when not given
    TTimeWord To{0, true}; // cut: the end when not given
    // split: where the pieces lie (--at, --at-chapters, --cue, --labels, --every, --pieces).
    std::shared_ptr<const TSplitPoints> Points;
    std::string Output; // the file name or pattern (see PieceNames.h); "-": standard output
    std::string OutDir; // -d: the folder of the outputs, made when missing; empty: none
    bool Force = false;
    bool DryRun = false; // print the pieces, write nothing
    TTagOptions Tag;
    TGainOptions Gain;                // cut, split: fades, volume, normalisation
    bool Loudness = false;            // info: measure loudness and peak (decodes the audio)
    bool KeepID3v2 = true;            // cut, split: the source's ID3v2 tag starts each output
    bool AtPauses = false;            // split: in the middle of each pause
    bool TrimSilence = false;         // cut: the marks moved past silence at either end
    bool Fast = false;                // pauses: from the frames' loudness, without decoding
    std::optional<double> BelowDb;    // pauses, --at-pauses, --trim-silence: quieter than this (dBFS)
    std::optional<double> MinSeconds; // pauses, --at-pauses: at least this long

    bool ToStandardOutput() const { return Output == "-"; }
    // The pattern the outputs are named by, in the out folder when one is given.
    std::string OutputPattern() const;
};

// Reads the arguments after the program's name; CodePage reads CUE sheets and label
// files that are not UTF-8. Throws EUsageError, and ESplitPointsError for a CUE sheet or
// label file that cannot be read or used.
TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments, int CodePage = 1252);
