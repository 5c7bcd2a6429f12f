/*
 * Reads Audacity label files and turns them into pieces to cut. ParseLabelFile checks each
 * tab-separated line and keeps its labels with their line numbers. Bad input is refused through
 * Refuse with the file name and line. Once the audio is analysed, TByLabels cuts each region label
 * out on its own, or cuts between successive labels when all of them are points. SplitByLabels
 * hands the parsed file over as a TSplitPoints.
 */
#include "LabelFile.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "SheetText.h"

namespace {

// The exit status carried by every refusal here.
constexpr int ExitBadInput = 2;

[[noreturn]] void Refuse(const std::string& FileName, int Line, const std::string& Reason) {
    throw ESplitPointsError(
        FileName + (Line > 0 ? ":" + std::to_string(Line) : std::string()) + ": " + Reason, ExitBadInput);
}

// Seconds as Audacity writes them ("12.345678", also "12" or "12,5" from a locale with
// a decimal comma), to the nearest millisecond.
std::optional<int64_t> SecondsMs(std::string_view Text) {
    // Either a point or a comma separates the fraction; only the first one found counts.
    const size_t Point = Text.find_first_of(".,");
    const std::string_view Whole = Text.substr(0, Point);
    const std::string_view Fraction =
        Point == std::string_view::npos ? std::string_view() : Text.substr(Point + 1);
    // At most nine whole digits, so the millisecond value stays far inside int64_t.
    if (Whole.empty() || Whole.size() > 9) return std::nullopt;
    int64_t Ms = 0;
    for (const char Digit : Whole) {
        if (Digit < '0' || Digit > '9') return std::nullopt;
        Ms = Ms * 10 + (Digit - '0');
    }
    Ms *= 1000;
    // A separator with nothing after it, such as "12.", is refused.
    if (Point != std::string_view::npos && Fraction.empty()) return std::nullopt;
    int64_t Part = 0;
    for (size_t Index = 0; Index < Fraction.size(); ++Index) {
        const char Digit = Fraction[Index];
        if (Digit < '0' || Digit > '9') return std::nullopt;
        if (Index < 3) Part = Part * 10 + (Digit - '0');
        if (Index == 3 && Digit >= '5') Part += 1; // rounded at the fourth digit, half up
    }
    // Fewer than three fraction digits are scaled to milliseconds. For example, "12,5" gives Part
    // 5, then 500, so 12500 ms. "12.3456" gives 345, rounded to 346, so 12346 ms.
    for (size_t Index = Fraction.size(); Index < 3; ++Index)
        Part *= 10;
    return Ms + Part;
}

class TByLabels : public TSplitPoints {
public:
    explicit TByLabels(TLabelFile Labels) : Labels(std::move(Labels)) {}

    TPieceList PiecesOf(const TMp3Analysis& Engine) const override {
        const TMp3DataInfo& Info = Engine.Info;
        TPieceList List;
        List.TextsForTags = true;
        // A single region label anywhere switches the whole file to region mode.
        bool Regions = false;
        for (const TLabel& Label : Labels.Labels) {
            // Every label is checked before any piece is made. So a label past the end refuses the
            // file even when it is a point label that region mode would ignore.
            if (Label.StartMs >= Info.Length)
                Refuse(Labels.FileName, Label.Line,
                       "label at " + FormatTimeMs(Label.StartMs) +
                           " lies at or past the end of the audio of " + Info.FileName + " (" +
                           FormatTimeMs(Info.Length) + ")");
            Regions = Regions || !Label.IsPoint();
        }
        if (Regions) {
            // In region mode each region becomes one piece with its own text, its end clipped to
            // the audio's length. Point labels are dropped, and regions may overlap or leave gaps.
            for (const TLabel& Label : Labels.Labels)
                if (!Label.IsPoint())
                    List.Pieces.push_back(
                        {Label.StartMs, std::min(Label.EndMs, Info.Length), Label.Text, {}});
            return List;
        }
        // In point mode each label starts a piece titled with its text that runs to the next later
        // label. For example, labels at 0 and 60000 in 180000 ms of audio give pieces 0 to 60000
        // and 60000 to 180000. A first label after 0 leaves an untitled piece before it.
        int64_t Start = 0;
        std::string Title;
        for (const TLabel& Label : Labels.Labels) {
            // Skipping when the label sits at the current start means that a label at 0, or two
            // labels at the same time, makes no empty piece.
            if (Label.StartMs > Start) List.Pieces.push_back({Start, Label.StartMs, Title, {}});
            Start = Label.StartMs;
            Title = Label.Text;
        }
        List.Pieces.push_back({Start, Info.Length, Title, {}});
        return List;
    }

private:
    TLabelFile Labels;
};

} // namespace

TLabelFile ParseLabelFile(std::string_view Bytes, const std::string& FileName, int CodePage) {
    const std::optional<std::vector<std::string>> Lines = SheetLines(Bytes, CodePage);
    if (!Lines) Refuse(FileName, 0, "UTF-16 text is not read; save the labels as UTF-8");
    TLabelFile File;
    File.FileName = FileName;
    for (size_t Index = 0; Index < Lines->size(); ++Index) {
        const int LineNumber = static_cast<int>(Index) + 1;
        const std::string& Line = (*Lines)[Index];
        // Lines that are empty or hold only spaces and tabs are skipped, though they still count
        // in the line numbers.
        if (Line.find_first_not_of(" \t") == std::string::npos) continue;
        if (Line.front() == '\\') continue; // the frequencies of the spectral label above
        const size_t FirstTab = Line.find('\t');
        if (FirstTab == std::string::npos)
            Refuse(FileName, LineNumber, "not a label: start, end and text separated by tabs");
        const size_t SecondTab = Line.find('\t', FirstTab + 1);
        const std::string Start = Line.substr(0, FirstTab);
        // Without a second tab the end runs to the end of the line, and the label keeps an empty
        // text.
        const std::string End = Line.substr(
            FirstTab + 1, SecondTab == std::string::npos ? std::string::npos : SecondTab - FirstTab - 1);
        TLabel Label;
        Label.Line = LineNumber;
        const std::optional<int64_t> StartMs = SecondsMs(Start);
        const std::optional<int64_t> EndMs = SecondsMs(End);
        if (!StartMs) Refuse(FileName, LineNumber, "start \"" + Start + "\" is not a time in seconds");
        if (!EndMs) Refuse(FileName, LineNumber, "end \"" + End + "\" is not a time in seconds");
        // An end equal to the start makes a point label.
        if (*EndMs < *StartMs)
            Refuse(FileName, LineNumber, "the label ends (" + End + ") before it starts (" + Start + ")");
        // Starts must not fall. Equal starts pass this check; only two point labels at the same
        // time are refused below.
        if (!File.Labels.empty() && *StartMs < File.Labels.back().StartMs)
            Refuse(FileName, LineNumber,
                   "label at " + Start + " s comes after one at " + FormatTimeMs(File.Labels.back().StartMs) +
                       " (labels go in the order of their times)");
        if (!File.Labels.empty() && File.Labels.back().IsPoint() && *StartMs == File.Labels.back().StartMs &&
            *EndMs == *StartMs)
            Refuse(FileName, LineNumber, "a second point label at " + Start + " s");
        Label.StartMs = *StartMs;
        Label.EndMs = *EndMs;
        if (SecondTab != std::string::npos) Label.Text = Line.substr(SecondTab + 1);
        File.Labels.push_back(std::move(Label));
    }
    // A file holding only blank or spectral lines counts as having no label.
    if (File.Labels.empty()) Refuse(FileName, 0, "no label");
    return File;
}

TLabelFile ReadLabelFile(const std::string& FileName, int CodePage) {
    int Error = 0;
    const std::optional<std::string> Bytes = ReadSheetFile(FileName, Error);
    // The reason is the system's message for the error number ReadSheetFile reported.
    if (!Bytes) Refuse(FileName, 0, std::strerror(Error));
    return ParseLabelFile(*Bytes, FileName, CodePage);
}

std::unique_ptr<TSplitPoints> SplitByLabels(TLabelFile Labels) {
    return std::make_unique<TByLabels>(std::move(Labels));
}
