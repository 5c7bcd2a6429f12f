#include "CommandLine.h"

#include <cmath>
#include <filesystem>
#include <string_view>

#include "Mp3Types.h"

namespace {

// An option's value: the rest of "--name=value", else the next argument.
class TArguments {
public:
    explicit TArguments(const std::vector<std::string>& Arguments) : Items(Arguments) {}

    bool AtEnd() const { return Index >= Items.size(); }
    const std::string& Next() { return Items[Index++]; }

    std::string ValueOf(const std::string& Option, const std::optional<std::string>& Inline) {
        if (Inline) return *Inline;
        if (AtEnd()) throw EUsageError(Option + " needs a value");
        return Next();
    }

private:
    const std::vector<std::string>& Items;
    size_t Index = 0;
};

TTimeWord TimeOf(const std::string& Option, const std::string& Word, bool AllowEnd) {
    const std::optional<TTimeWord> Time = ParseTimeWord(Word, AllowEnd);
    if (!Time) throw EUsageError("bad time \"" + Word + "\" for " + Option);
    return *Time;
}

void SetOnce(std::optional<std::string>& Field, const std::string& Option, std::string Value) {
    if (Field) throw EUsageError(Option + " given twice");
    Field = std::move(Value);
}

// A decimal number, all of Word.
std::optional<double> NumberOf(const std::string& Word) {
    if (Word.empty()) return std::nullopt;
    size_t Used = 0;
    double Value = 0;
    try {
        Value = std::stod(Word, &Used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (Used != Word.size() || !std::isfinite(Value)) return std::nullopt;
    return Value;
}

// --below and --min, shared by the commands that look for pauses.
bool PauseOption(TCommandLine& Line, const std::string& Option, TArguments& Items,
                 const std::optional<std::string>& Inline) {
    if (Option == "--below") {
        if (Line.BelowDb) throw EUsageError("--below given twice");
        const std::string Value = Items.ValueOf(Option, Inline);
        const std::optional<double> Db = NumberOf(Value);
        if (!Db || *Db > 0 || *Db < -150)
            throw EUsageError("bad level \"" + Value + "\" for --below (dBFS, from -150 to 0, such as -48)");
        Line.BelowDb = Db;
        return true;
    }
    if (Option == "--min") {
        if (Line.MinSeconds) throw EUsageError("--min given twice");
        const std::string Value = Items.ValueOf(Option, Inline);
        const std::optional<double> Seconds = NumberOf(Value);
        if (!Seconds || *Seconds < 0 || *Seconds > 3600)
            throw EUsageError("bad length \"" + Value + "\" for --min (seconds, such as 0.2)");
        Line.MinSeconds = Seconds;
        return true;
    }
    return false;
}

TCommand CommandOfWord(const std::string& Word) {
    if (Word == "info") return TCommand::Info;
    if (Word == "cut") return TCommand::Cut;
    if (Word == "split") return TCommand::Split;
    if (Word == "pauses") return TCommand::Pauses;
    if (Word == "--help" || Word == "-h") return TCommand::Help;
    if (Word == "--version") return TCommand::Version;
    throw EUsageError("unknown command \"" + Word + "\"");
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments) {
    if (Arguments.empty()) throw EUsageError("no command given");
    TCommandLine Line;
    Line.Command = CommandOfWord(Arguments.front());
    if (Line.Command == TCommand::Help || Line.Command == TCommand::Version) {
        if (Arguments.size() > 1) throw EUsageError("unexpected \"" + Arguments[1] + "\"");
        return Line;
    }
    const std::vector<std::string> Rest(Arguments.begin() + 1, Arguments.end());
    TArguments Items(Rest);
    const bool Cutting = Line.Command != TCommand::Info && Line.Command != TCommand::Pauses;
    bool FromGiven = false;
    bool ToGiven = false;
    bool OptionsEnded = false;
    while (!Items.AtEnd()) {
        const std::string& Word = Items.Next();
        if (OptionsEnded || Word.empty() || Word[0] != '-' || Word == "-") {
            Line.Files.push_back(Word);
            continue;
        }
        if (Word == "--") {
            OptionsEnded = true;
            continue;
        }
        std::string Option = Word;
        std::optional<std::string> Inline;
        if (const size_t Equals = Word.find('='); Word.starts_with("--") && Equals != std::string::npos) {
            Option = Word.substr(0, Equals);
            Inline = Word.substr(Equals + 1);
        }
        const auto Refuse = [&] { throw EUsageError("unknown option \"" + Word + "\" for this command"); };
        const auto Flag = [&](bool& Target) {
            if (Inline) throw EUsageError(Option + " takes no value");
            Target = true;
        };
        if (Option == "--help" || Option == "-h") {
            Line = TCommandLine{};
            return Line;
        }
        if (Line.Command == TCommand::Pauses) {
            if (Option == "--json")
                Flag(Line.Json);
            else if (Option == "--fast")
                Flag(Line.Fast);
            else if (!PauseOption(Line, Option, Items, Inline))
                Refuse();
            continue;
        }
        if (Line.Command == TCommand::Info) {
            if (Option == "--json")
                Flag(Line.Json);
            else if (Option == "--loudness")
                Flag(Line.Loudness);
            else
                Refuse();
            continue;
        }
        if (Option == "-o" || Option == "--output") {
            if (!Line.Output.empty()) throw EUsageError(Option + " given twice");
            Line.Output = Items.ValueOf(Option, Inline);
            if (Line.Output.empty()) throw EUsageError(Option + " needs a file name");
        } else if (Option == "--force") {
            Flag(Line.Force);
        } else if (Option == "--no-id3v2") {
            bool Drop = false;
            Flag(Drop);
            Line.KeepID3v2 = false;
        } else if (Line.Command == TCommand::Split && Option == "--at-chapters") {
            Flag(Line.AtChapters);
        } else if (Line.Command == TCommand::Split && Option == "--at-pauses") {
            Flag(Line.AtPauses);
        } else if (Line.Command == TCommand::Cut && Option == "--trim-silence") {
            Flag(Line.TrimSilence);
        } else if ((Line.Command == TCommand::Split || Line.Command == TCommand::Cut) &&
                   PauseOption(Line, Option, Items, Inline)) {
        } else if (Line.Command == TCommand::Cut && Option == "--from") {
            if (FromGiven) throw EUsageError("--from given twice");
            Line.From = TimeOf(Option, Items.ValueOf(Option, Inline), false);
            FromGiven = true;
        } else if (Line.Command == TCommand::Cut && Option == "--to") {
            if (ToGiven) throw EUsageError("--to given twice");
            Line.To = TimeOf(Option, Items.ValueOf(Option, Inline), true);
            ToGiven = true;
        } else if (Line.Command == TCommand::Split && Option == "--at") {
            std::string Times = Items.ValueOf(Option, Inline);
            size_t Start = 0;
            while (true) {
                const size_t Comma = Times.find(',', Start);
                Line.SplitAt.push_back(TimeOf(Option, Times.substr(Start, Comma - Start), false));
                if (Comma == std::string::npos) break;
                Start = Comma + 1;
            }
        } else if (Option == "--title") {
            SetOnce(Line.Tag.Title, Option, Items.ValueOf(Option, Inline));
        } else if (Option == "--artist") {
            SetOnce(Line.Tag.Artist, Option, Items.ValueOf(Option, Inline));
        } else if (Option == "--album") {
            SetOnce(Line.Tag.Album, Option, Items.ValueOf(Option, Inline));
        } else if (Option == "--year") {
            SetOnce(Line.Tag.Year, Option, Items.ValueOf(Option, Inline));
        } else if (Option == "--comment") {
            SetOnce(Line.Tag.Comment, Option, Items.ValueOf(Option, Inline));
        } else if (Option == "--track") {
            SetOnce(Line.Tag.Track, Option, Items.ValueOf(Option, Inline));
        } else if (Option == "--genre") {
            const std::string Value = Items.ValueOf(Option, Inline);
            if (Line.Tag.GenreIndex) throw EUsageError("--genre given twice");
            Line.Tag.GenreIndex = GenreIndexOfWord(Value);
            if (!Line.Tag.GenreIndex)
                throw EUsageError("unknown genre \"" + Value + "\" (a name or 0 to 147)");
        } else if (ParseGainOption(
                       Option, [&] { return Items.ValueOf(Option, Inline); }, Line.Gain)) {
        } else if (Option == "--copy-tag") {
            Flag(Line.Tag.CopyTag);
        } else if (Line.Command == TCommand::Split && Option == "--number-tracks") {
            Flag(Line.Tag.NumberTracks);
        } else {
            Refuse();
        }
    }

    if (Line.Files.empty()) throw EUsageError("no input file given");
    if (!Cutting) return Line;
    if (Line.Files.size() > 1) throw EUsageError("one input file only, got also \"" + Line.Files[1] + "\"");
    if (Line.Output.empty()) throw EUsageError("no output given (-o)");
    if (Line.Command == TCommand::Cut) {
        if (!Line.To.End && Line.To.Ms <= Line.From.Ms) throw EUsageError("--to must lie after --from");
        if (!Line.TrimSilence && Line.BelowDb) throw EUsageError("--below goes with --trim-silence");
        if (Line.MinSeconds) throw EUsageError("--min goes with --at-pauses (split) or pauses");
    } else {
        if (static_cast<int>(!Line.SplitAt.empty()) + Line.AtChapters + Line.AtPauses > 1)
            throw EUsageError("--at, --at-chapters and --at-pauses exclude each other");
        if (Line.SplitAt.empty() && !Line.AtChapters && !Line.AtPauses)
            throw EUsageError("no split times given (--at, --at-chapters or --at-pauses)");
        if (!Line.AtPauses && (Line.BelowDb || Line.MinSeconds))
            throw EUsageError("--below and --min go with --at-pauses");
        for (size_t Index = 0; Index < Line.SplitAt.size(); ++Index) {
            if (Line.SplitAt[Index].Ms == 0) throw EUsageError("split times must lie after 0");
            if (Index > 0 && Line.SplitAt[Index].Ms <= Line.SplitAt[Index - 1].Ms)
                throw EUsageError("split times must rise, \"" + FormatTimeMs(Line.SplitAt[Index].Ms) +
                                  "\" does not follow \"" + FormatTimeMs(Line.SplitAt[Index - 1].Ms) + "\"");
        }
        // At chapters or pauses the count is known once the file is read.
        CheckPattern(Line.Output,
                     Line.AtChapters || Line.AtPauses ? 2 : static_cast<int>(Line.SplitAt.size()) + 1);
    }
    if (Line.Tag.Track && Line.Tag.NumberTracks)
        throw EUsageError("--track and --number-tracks exclude each other");
    return Line;
}

void CheckPattern(const std::string& Pattern, int Count) {
    bool HasNumber = false;
    for (size_t Index = 0; Index < Pattern.size(); ++Index) {
        if (Pattern[Index] != '%') continue;
        const char Next = Index + 1 < Pattern.size() ? Pattern[Index + 1] : '\0';
        if (Next != 'n' && Next != 'f' && Next != 't' && Next != '%')
            throw EUsageError("output pattern \"" + Pattern + "\": only %n, %f, %t and %% may follow a %");
        HasNumber = HasNumber || Next == 'n' || Next == 't';
        ++Index;
    }
    if (Count > 1 && !HasNumber)
        throw EUsageError("output pattern \"" + Pattern + "\" needs %n to name " + std::to_string(Count) +
                          " pieces");
}

std::string SafeFileNamePart(const std::string& Text) {
    std::string Safe;
    for (const char Byte : Text) {
        const auto Code = static_cast<unsigned char>(Byte);
        const bool Refused = Code < 0x20 || Code == 0x7F ||
                             std::string_view("/\\:*?\"<>|").find(Byte) != std::string_view::npos;
        Safe += Refused ? '_' : Byte;
    }
    const size_t First = Safe.find_first_not_of(" .");
    if (First == std::string::npos) return {};
    Safe = Safe.substr(First, Safe.find_last_not_of(" .") - First + 1);
    constexpr size_t MaxBytes = 200; // leaves room in a 255-byte name for the rest of the pattern
    if (Safe.size() > MaxBytes) {
        size_t End = MaxBytes;
        while (End > 0 && (static_cast<unsigned char>(Safe[End]) & 0xC0) == 0x80)
            --End; // not inside a UTF-8 sequence
        Safe.resize(End);
        Safe = Safe.substr(0, Safe.find_last_not_of(" .") + 1);
    }
    return Safe;
}

std::string PieceFileName(const std::string& Pattern, int Number, int Count, const std::string& SourceFile,
                          const std::string& Title) {
    const std::string Width = std::to_string(Count);
    std::string Digits = std::to_string(Number);
    if (Digits.size() < Width.size()) Digits.insert(0, Width.size() - Digits.size(), '0');
    const std::string Stem = std::filesystem::path(SourceFile).stem().string();
    std::string Name;
    for (size_t Index = 0; Index < Pattern.size(); ++Index) {
        if (Pattern[Index] == '%' && Index + 1 < Pattern.size()) {
            const char Next = Pattern[++Index];
            if (Next == 't') {
                const std::string Safe = SafeFileNamePart(Title);
                Name += Safe.empty() ? Digits : Safe;
            } else {
                Name += Next == 'n' ? Digits : Next == 'f' ? Stem : std::string(1, Next);
            }
        } else {
            Name += Pattern[Index];
        }
    }
    return Name;
}
