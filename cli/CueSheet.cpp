/*
 * Reads a CUE sheet into a list of tracks with start times, titles and performers, and turns that
 * list into split points. ParseCueSheet breaks each line into words and upper-cases the keyword.
 * It allows one FILE; each TRACK opens a track whose INDEX 01 sets its start, and TITLE or
 * PERFORMER fill the sheet or the current track. Other keywords are skipped. TByCueSheet keeps the
 * parsed sheet and only checks the start times against the audio's length when pieces are asked
 * for. Every failure throws ESplitPointsError carrying the sheet's name, the line when known, and
 * exit code 2.
 */
#include "CueSheet.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "SheetText.h"

namespace {

constexpr int ExitBadInput = 2;

// A Line of 0 drops the number: "a.cue:12: a quote is not closed" against "a.cue: no TRACK with an
// INDEX 01".
[[noreturn]] void Refuse(const std::string& SheetName, int Line, const std::string& Reason) {
    throw ESplitPointsError(
        SheetName + (Line > 0 ? ":" + std::to_string(Line) : std::string()) + ": " + Reason, ExitBadInput);
}

// The words of a line: blank-separated, a double-quoted word taken whole (without its
// quotes). No value for a quote that is not closed.
std::optional<std::vector<std::string>> WordsOf(std::string_view Line) {
    // A quote counts only at the start of a word, and "" gives an empty word. Only spaces and tabs
    // separate words.
    std::vector<std::string> Words;
    size_t Index = 0;
    while (true) {
        while (Index < Line.size() && (Line[Index] == ' ' || Line[Index] == '\t'))
            ++Index;
        if (Index >= Line.size()) return Words;
        std::string Word;
        if (Line[Index] == '"') {
            const size_t Close = Line.find('"', Index + 1);
            if (Close == std::string_view::npos) return std::nullopt;
            Word = Line.substr(Index + 1, Close - Index - 1);
            Index = Close + 1;
        } else {
            while (Index < Line.size() && Line[Index] != ' ' && Line[Index] != '\t')
                Word += Line[Index++];
        }
        Words.push_back(std::move(Word));
    }
}

std::string Upper(std::string Word) {
    for (char& Character : Word)
        Character = static_cast<char>(std::toupper(static_cast<unsigned char>(Character)));
    return Word;
}

// The MaxDigits limit keeps the later stoll and stoi calls from overflowing.
bool Digits(std::string_view Text, size_t MaxDigits) {
    if (Text.empty() || Text.size() > MaxDigits) return false;
    for (const char Character : Text)
        if (Character < '0' || Character > '9') return false;
    return true;
}

// "mm:ss:ff" as milliseconds, to the nearest; no value when malformed.
std::optional<int64_t> CueTimeMs(std::string_view Text, std::string& Why) {
    // A third colon lands in the frames part and fails the Digits check there.
    const size_t First = Text.find(':');
    const size_t Second = First == std::string_view::npos ? First : Text.find(':', First + 1);
    if (Second == std::string_view::npos) {
        Why = "is not mm:ss:ff";
        return std::nullopt;
    }
    const std::string_view Minutes = Text.substr(0, First);
    const std::string_view Seconds = Text.substr(First + 1, Second - First - 1);
    const std::string_view Frames = Text.substr(Second + 1);
    if (!Digits(Minutes, 6) || !Digits(Seconds, 2) || !Digits(Frames, 2)) {
        Why = "is not mm:ss:ff";
        return std::nullopt;
    }
    const int64_t FrameCount = std::stoll(std::string(Frames));
    if (std::stoll(std::string(Seconds)) >= 60) {
        Why = "has seconds of 60 or more";
        return std::nullopt;
    }
    if (FrameCount >= 75) {
        Why = "has frames of 75 or more (a second holds 75)";
        return std::nullopt;
    }
    const int64_t Whole = std::stoll(std::string(Minutes)) * 60 + std::stoll(std::string(Seconds));
    // A second holds 75 frames, and adding 37 before dividing rounds to the nearest millisecond.
    // For "03:25:40": 205 s gives 205000, and (40000 + 37) / 75 = 533, so the result is 205533.
    return Whole * 1000 + (FrameCount * 1000 + 37) / 75;
}

class TByCueSheet : public TSplitPoints {
public:
    explicit TByCueSheet(TCueSheet Sheet) : Sheet(std::move(Sheet)) {}

    // Each track runs to the next track's start, and the last one to the audio's length. A track
    // starting at or past that length is refused, and a track with no performer takes the sheet's.
    TPieceList PiecesOf(const TMp3Analysis& Engine) const override {
        const TMp3DataInfo& Info = Engine.Info;
        TPieceList List;
        List.Album = Sheet.Title;
        List.TextsForTags = true;
        for (size_t Index = 0; Index < Sheet.Tracks.size(); ++Index) {
            const TCueTrack& Track = Sheet.Tracks[Index];
            if (Track.StartMs >= Info.Length)
                Refuse(Sheet.FileName, Track.Line,
                       "track " + std::to_string(Track.Number) + " starts at " + FormatTimeMs(Track.StartMs) +
                           ", at or past the end of the audio of " + Info.FileName + " (" +
                           FormatTimeMs(Info.Length) + ")");
            const int64_t End =
                Index + 1 < Sheet.Tracks.size() ? Sheet.Tracks[Index + 1].StartMs : Info.Length;
            List.Pieces.push_back({Track.StartMs, End, Track.Title,
                                   Track.Performer.empty() ? Sheet.Performer : Track.Performer});
        }
        return List;
    }

private:
    TCueSheet Sheet;
};

} // namespace

TCueSheet ParseCueSheet(std::string_view Bytes, const std::string& SheetName, int CodePage) {
    const std::optional<std::vector<std::string>> Lines = SheetLines(Bytes, CodePage);
    if (!Lines) Refuse(SheetName, 0, "UTF-16 text is not read; save the sheet as UTF-8");
    TCueSheet Sheet;
    Sheet.FileName = SheetName;
    int Files = 0;
    // Any TRACK waiting for its INDEX 01 blocks a following TRACK and the end of the sheet.
    int TrackLine = 0; // of the TRACK whose INDEX 01 is still to come; 0 when none is
    for (size_t Index = 0; Index < Lines->size(); ++Index) {
        const int LineNumber = static_cast<int>(Index) + 1;
        const std::optional<std::vector<std::string>> Words = WordsOf((*Lines)[Index]);
        if (!Words) Refuse(SheetName, LineNumber, "a quote is not closed");
        if (Words->empty()) continue;
        const std::string Keyword = Upper(Words->front());
        const auto Value = [&](size_t Position, const char* What) -> const std::string& {
            if (Words->size() <= Position) Refuse(SheetName, LineNumber, Keyword + " without " + What);
            return (*Words)[Position];
        };
        // Before the first TRACK, TITLE and PERFORMER belong to the sheet; after it, to the latest
        // track.
        const bool InTrack = !Sheet.Tracks.empty() || TrackLine != 0;
        if (Keyword == "FILE") {
            Value(1, "a file name");
            if (++Files > 1)
                Refuse(SheetName, LineNumber, "a second FILE: the sheet must describe one audio file");
        } else if (Keyword == "TITLE" || Keyword == "PERFORMER") {
            const std::string& Text = Value(1, "a text");
            std::string& Field = Keyword == "TITLE"
                                     ? (InTrack ? Sheet.Tracks.back().Title : Sheet.Title)
                                     : (InTrack ? Sheet.Tracks.back().Performer : Sheet.Performer);
            Field = Text;
        } else if (Keyword == "TRACK") {
            const std::string& Number = Value(1, "a number");
            if (!Digits(Number, 2))
                Refuse(SheetName, LineNumber, "track number \"" + Number + "\" is not 1 to 99");
            // The missing INDEX 01 is reported at the line of the earlier TRACK, not at this one.
            if (TrackLine != 0)
                Refuse(SheetName, TrackLine,
                       "track " + std::to_string(Sheet.Tracks.back().Number) + " has no INDEX 01");
            TCueTrack Track;
            Track.Number = std::stoi(Number);
            Sheet.Tracks.push_back(std::move(Track));
            TrackLine = LineNumber;
        } else if (Keyword == "INDEX") {
            if (!InTrack) Refuse(SheetName, LineNumber, "INDEX before the first TRACK");
            const std::string& Number = Value(1, "an index number");
            const std::string& Time = Value(2, "a time");
            if (!Digits(Number, 2))
                Refuse(SheetName, LineNumber, "index number \"" + Number + "\" is not 0 to 99");
            std::string Why;
            const std::optional<int64_t> Ms = CueTimeMs(Time, Why);
            if (!Ms) Refuse(SheetName, LineNumber, "time \"" + Time + "\" " + Why);
            // Other index numbers still have their time checked, but they set nothing.
            if (std::stoi(Number) != 1) continue;
            // TrackLine is 0 here only when the current track already has its INDEX 01.
            if (TrackLine == 0) Refuse(SheetName, LineNumber, "a second INDEX 01 for one track");
            // Starts must rise strictly: a start equal to the previous track's is refused.
            if (Sheet.Tracks.size() > 1 && *Ms <= Sheet.Tracks[Sheet.Tracks.size() - 2].StartMs)
                Refuse(SheetName, LineNumber,
                       "track " + std::to_string(Sheet.Tracks.back().Number) + " starts at " + Time +
                           ", not after the track before it (" +
                           FormatTimeMs(Sheet.Tracks[Sheet.Tracks.size() - 2].StartMs) + ")");
            Sheet.Tracks.back().StartMs = *Ms;
            Sheet.Tracks.back().Line = LineNumber;
            TrackLine = 0;
        }
        // REM, CATALOG, FLAGS, ISRC, PREGAP, POSTGAP, SONGWRITER...: nothing to cut by.
    }
    if (TrackLine != 0)
        Refuse(SheetName, TrackLine,
               "track " + std::to_string(Sheet.Tracks.back().Number) + " has no INDEX 01");
    // A sheet with no tracks at all reaches here, since TrackLine stays 0 for it.
    if (Sheet.Tracks.empty()) Refuse(SheetName, 0, "no TRACK with an INDEX 01");
    return Sheet;
}

TCueSheet ReadCueSheet(const std::string& FileName, int CodePage) {
    int Error = 0;
    const std::optional<std::string> Bytes = ReadSheetFile(FileName, Error);
    // Error is the errno that ReadSheetFile reports, shown in the system's wording.
    if (!Bytes) Refuse(FileName, 0, std::strerror(Error));
    return ParseCueSheet(*Bytes, FileName, CodePage);
}

std::unique_ptr<TSplitPoints> SplitByCueSheet(TCueSheet Sheet) {
    return std::make_unique<TByCueSheet>(std::move(Sheet));
}
