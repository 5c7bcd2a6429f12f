/*
 * Turns the arguments after the program's name into a TCommandLine, or throws EUsageError with one
 * line to show. The first word picks the command; the rest are walked once, with words that don't
 * start with a dash taken as input files and options read as "--name=value" or "--name value".
 * Each command accepts its own set of options and refuses the rest. Checks that span several
 * options run after the walk: outputs, the order of times, and which options go together. Split
 * points from --at and --at-pauses are built there too, because they need every time, or --below
 * and --min, first.
 */
#include "CommandLine.h"

#include <cmath>
#include <filesystem>

#include "CueSheet.h"
#include "LabelFile.h"
#include "Mp3Analysis.h"
#include "Mp3Types.h"
#include "PieceNames.h"

namespace {

// An option's value: the rest of "--name=value", else the next argument.
class TArguments {
public:
    // Only a reference to the vector is kept, so the vector must outlive this object;
    // ParseCommandLine keeps both as locals.
    explicit TArguments(const std::vector<std::string>& Arguments) : Items(Arguments) {}

    bool AtEnd() const { return Index >= Items.size(); }
    // Not bounds-checked: callers test AtEnd first.
    const std::string& Next() { return Items[Index++]; }

    // An inline value wins even when empty, so "--title=" gives "" and does not take the next
    // word. Otherwise the next word is taken whatever it looks like: "-o --force" names the output
    // "--force".
    std::string ValueOf(const std::string& Option, const std::optional<std::string>& Inline) {
        if (Inline) return *Inline;
        if (AtEnd()) throw EUsageError(Option + " needs a value");
        return Next();
    }

private:
    const std::vector<std::string>& Items;
    size_t Index = 0;
};

// Only --to passes AllowEnd as true, so forms that ParseTimeWord allows only with it are refused
// for --from, --at and --every.
TTimeWord TimeOf(const std::string& Option, const std::string& Word, bool AllowEnd) {
    const std::optional<TTimeWord> Time = ParseTimeWord(Word, AllowEnd);
    if (!Time) throw EUsageError("bad time \"" + Word + "\" for " + Option);
    return *Time;
}

// A second use is refused even when it repeats the same value.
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
    // stod accepts a prefix, "inf" and "nan". Used != size refuses trailing text such as "-48dB",
    // and isfinite refuses "inf" and "nan".
    if (Used != Word.size() || !std::isfinite(Value)) return std::nullopt;
    return Value;
}

// --below and --min, shared by the commands that look for pauses.
bool PauseOption(TCommandLine& Line, const std::string& Option, TArguments& Items,
                 const std::optional<std::string>& Inline) {
    // The repeat is checked before the value is read, so "--below -40 --below" reports "given
    // twice" rather than a missing value. Accepted range: -150 to 0 dBFS, both ends included.
    if (Option == "--below") {
        if (Line.BelowDb) throw EUsageError("--below given twice");
        const std::string Value = Items.ValueOf(Option, Inline);
        const std::optional<double> Db = NumberOf(Value);
        if (!Db || *Db > 0 || *Db < -150)
            throw EUsageError("bad level \"" + Value + "\" for --below (dBFS, from -150 to 0, such as -48)");
        Line.BelowDb = Db;
        return true;
    }
    // Accepted range: 0 to 3600 seconds, both ends included.
    if (Option == "--min") {
        if (Line.MinSeconds) throw EUsageError("--min given twice");
        const std::string Value = Items.ValueOf(Option, Inline);
        const std::optional<double> Seconds = NumberOf(Value);
        if (!Seconds || *Seconds < 0 || *Seconds > 3600)
            throw EUsageError("bad length \"" + Value + "\" for --min (seconds, such as 0.2)");
        Line.MinSeconds = Seconds;
        return true;
    }
    // False lets the caller go on matching other options.
    return false;
}

// Used only for the first argument; a later --help is handled inside the option loop.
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

TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments, int CodePage) {
    if (Arguments.empty()) throw EUsageError("no command given");
    TCommandLine Line;
    Line.Command = CommandOfWord(Arguments.front());
    // Help and version take nothing after them; "--help x" is a usage error.
    if (Line.Command == TCommand::Help || Line.Command == TCommand::Version) {
        if (Arguments.size() > 1) throw EUsageError("unexpected \"" + Arguments[1] + "\"");
        return Line;
    }
    const std::vector<std::string> Rest(Arguments.begin() + 1, Arguments.end());
    TArguments Items(Rest);
    // True for cut and split, the commands that write outputs.
    const bool Cutting = Line.Command != TCommand::Info && Line.Command != TCommand::Pauses;
    bool FromGiven = false;
    bool ToGiven = false;
    bool OptionsEnded = false;
    std::string PointsOption; // the option that gave the split points
    std::vector<TTimeWord> SplitAt;
    // Only one source of split points is allowed. --at may repeat, and its times add up in
    // SplitAt; any other source given twice, or two different sources, is refused. "--at 1:00 --at
    // 2:00" passes, while "--every 5:00 --pieces 3" fails with "exclude each other".
    const auto PointsFrom = [&](const std::string& Option) {
        if (!PointsOption.empty() && PointsOption != Option)
            throw EUsageError(PointsOption + " and " + Option + " exclude each other");
        if (!PointsOption.empty() && Option != "--at") throw EUsageError(Option + " given twice");
        PointsOption = Option;
    };
    while (!Items.AtEnd()) {
        const std::string& Word = Items.Next();
        // Every word after "--", an empty word, and any word without a leading dash is a file. A
        // lone "-" is refused even after "--", since the analysis needs a seekable file.
        if (OptionsEnded || Word.empty() || Word[0] != '-' || Word == "-") {
            if (Word == "-")
                throw EUsageError(
                    "an input cannot be standard input (-): the analysis needs a file it can seek "
                    "(save it to a file first; a file named - is ./-)");
            Line.Files.push_back(Word);
            continue;
        }
        if (Word == "--") {
            OptionsEnded = true;
            continue;
        }
        std::string Option = Word;
        std::optional<std::string> Inline;
        // Only long options split at '='. "-o=x" stays whole and is refused as unknown.
        if (const size_t Equals = Word.find('='); Word.starts_with("--") && Equals != std::string::npos) {
            Option = Word.substr(0, Equals);
            Inline = Word.substr(Equals + 1);
        }
        // The message quotes the whole word, inline value included.
        const auto Refuse = [&] { throw EUsageError("unknown option \"" + Word + "\" for this command"); };
        // Refuses a value on a switch, such as "--force=yes".
        const auto Flag = [&](bool& Target) {
            if (Inline) throw EUsageError(Option + " takes no value");
            Target = true;
        };
        // --help anywhere after the command drops everything read so far and returns a default
        // line, whose command is Help.
        if (Option == "--help" || Option == "-h") {
            Line = TCommandLine{};
            return Line;
        }
        // pauses accepts only --json, --fast, --below and --min.
        if (Line.Command == TCommand::Pauses) {
            if (Option == "--json")
                Flag(Line.Json);
            else if (Option == "--fast")
                Flag(Line.Fast);
            else if (!PauseOption(Line, Option, Items, Inline))
                Refuse();
            continue;
        }
        // info accepts only --json and --loudness.
        if (Line.Command == TCommand::Info) {
            if (Option == "--json")
                Flag(Line.Json);
            else if (Option == "--loudness")
                Flag(Line.Loudness);
            else
                Refuse();
            continue;
        }
        // From here on the command is cut or split. Splitting gates the options that belong to
        // only one of them.
        const bool Splitting = Line.Command == TCommand::Split;
        if (Option == "-o" || Option == "--output") {
            if (!Line.Output.empty()) throw EUsageError(Option + " given twice");
            Line.Output = Items.ValueOf(Option, Inline);
            if (Line.Output.empty()) throw EUsageError(Option + " needs a file name");
        } else if (Option == "-d" || Option == "--out-dir") {
            if (!Line.OutDir.empty()) throw EUsageError(Option + " given twice");
            Line.OutDir = Items.ValueOf(Option, Inline);
            if (Line.OutDir.empty()) throw EUsageError(Option + " needs a folder");
        } else if (Option == "--force") {
            Flag(Line.Force);
        } else if (Option == "--no-id3v2") {
            // The bool is thrown away; Flag is called only to refuse an inline value.
            bool Drop = false;
            Flag(Drop);
            Line.KeepID3v2 = false;
        } else if (Splitting && Option == "--at-chapters") {
            PointsFrom(Option);
            bool Chapters = false;
            Flag(Chapters);
            Line.Points = SplitAtChapters();
        } else if (Splitting && Option == "--at-pauses") {
            PointsFrom(Option);
            // Flag sets AtPauses after PointsFrom has checked the source, so a refused value
            // leaves Points unset.
            Flag(Line.AtPauses); // the points are made below, once --below and --min are read
        } else if (!Splitting && Option == "--trim-silence") {
            Flag(Line.TrimSilence);
        } else if (PauseOption(Line, Option, Items, Inline)) {
        } else if (Option == "--dry-run" || Option == "-n") {
            Flag(Line.DryRun);
        } else if (!Splitting && Option == "--from") {
            if (FromGiven) throw EUsageError("--from given twice");
            Line.From = TimeOf(Option, Items.ValueOf(Option, Inline), false);
            FromGiven = true;
        } else if (!Splitting && Option == "--to") {
            if (ToGiven) throw EUsageError("--to given twice");
            Line.To = TimeOf(Option, Items.ValueOf(Option, Inline), true);
            ToGiven = true;
        } else if (Splitting && Option == "--at") {
            PointsFrom(Option);
            std::string Times = Items.ValueOf(Option, Inline);
            size_t Start = 0;
            // Splits at commas. For "1:00,2:30" the first find gives 4 and takes "1:00", and Start
            // becomes 5. The second find gives npos, so substr(5, npos - 5) takes the rest,
            // "2:30", and the loop ends.
            while (true) {
                const size_t Comma = Times.find(',', Start);
                SplitAt.push_back(TimeOf(Option, Times.substr(Start, Comma - Start), false));
                if (Comma == std::string::npos) break;
                Start = Comma + 1;
            }
        } else if (Splitting && Option == "--cue") {
            PointsFrom(Option);
            // The sheet is read and checked during parsing, so a file that can't be read or used
            // throws ESplitPointsError from here.
            Line.Points = SplitByCueSheet(ReadCueSheet(Items.ValueOf(Option, Inline), CodePage));
        } else if (Splitting && Option == "--labels") {
            PointsFrom(Option);
            Line.Points = SplitByLabels(ReadLabelFile(Items.ValueOf(Option, Inline), CodePage));
        } else if (Splitting && Option == "--every") {
            PointsFrom(Option);
            const std::string Value = Items.ValueOf(Option, Inline);
            const TTimeWord Duration = TimeOf(Option, Value, false);
            // A time counted back from the end, or zero, can't be a piece length.
            if (Duration.End || Duration.Ms <= 0)
                throw EUsageError("--every needs a length above 0, not \"" + Value + "\"");
            Line.Points = SplitEvery(Duration.Ms);
        } else if (Splitting && Option == "--pieces") {
            PointsFrom(Option);
            const std::string Value = Items.ValueOf(Option, Inline);
            // Digits only and at most five of them, so stoi can't overflow. The value must be at
            // least 1, which also refuses "0" and "00000".
            if (Value.empty() || Value.size() > 5 ||
                Value.find_first_not_of("0123456789") != std::string::npos || std::stoi(Value) < 1)
                throw EUsageError("--pieces needs a number of pieces from 1 to 99999, not \"" + Value + "\"");
            Line.Points = SplitIntoPieces(std::stoi(Value));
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
            // The value is read before the repeat check, so a missing value is reported first.
            if (Line.Tag.GenreIndex) throw EUsageError("--genre given twice");
            Line.Tag.GenreIndex = GenreIndexOfWord(Value);
            if (!Line.Tag.GenreIndex)
                throw EUsageError("unknown genre \"" + Value + "\" (a name or 0 to 147)");
        } else if (ParseGainOption(
                       Option, [&] { return Items.ValueOf(Option, Inline); }, Line.Gain)) {
        } else if (Option == "--copy-tag") {
            Flag(Line.Tag.CopyTag);
        } else if (Splitting && Option == "--number-tracks") {
            Flag(Line.Tag.NumberTracks);
        } else {
            Refuse();
        }
    }

    if (Line.Files.empty()) throw EUsageError("no input file given");
    // info and pauses need only input files; none of the output checks below apply to them.
    if (!Cutting) return Line;
    // A dry run writes nothing, so it may go without -o or -d.
    if (Line.Output.empty() && Line.OutDir.empty() && !Line.DryRun)
        throw EUsageError("no output given (-o or -d)");
    if (Line.ToStandardOutput()) {
        if (Line.Command != TCommand::Cut)
            throw EUsageError("-o - (standard output) takes one cut, not a split");
        if (Line.Files.size() > 1) throw EUsageError("-o - (standard output) takes one input file");
        if (!Line.OutDir.empty()) throw EUsageError("-o - and -d exclude each other");
    } else {
        // With several inputs the pattern must name each source (%f), or all outputs would get one
        // name.
        CheckPattern(Line.OutputPattern());
        if (Line.Files.size() > 1 && !PatternNamesSources(Line.OutputPattern()))
            throw EUsageError("output \"" + Line.OutputPattern() + "\" names one file for " +
                              std::to_string(Line.Files.size()) +
                              " input files: put %f in it, or give -d alone");
    }
    if (Line.Command == TCommand::Cut) {
        // When both times count from the start, To must be greater. When both count back from the
        // end, a larger Ms lies earlier, so To.Ms must be smaller unless To is the end itself:
        // From 10 s before the end with To 5 s before the end passes. Mixed kinds can only be
        // compared once the length is known.
        if (!Line.To.End && !Line.From.End && Line.To.Ms <= Line.From.Ms)
            throw EUsageError("--to must lie after --from");
        if (Line.To.End && Line.From.End && !Line.To.IsEnd() && Line.To.Ms >= Line.From.Ms)
            throw EUsageError("--to must lie after --from");
        // For cut, --below is valid only with --trim-silence, and --min is never valid.
        if (!Line.TrimSilence && Line.BelowDb) throw EUsageError("--below goes with --trim-silence");
        if (Line.MinSeconds) throw EUsageError("--min goes with --at-pauses (split) or pauses");
    } else {
        if (PointsOption.empty())
            throw EUsageError("no split points given (--at, --at-chapters, --at-pauses, --cue, --labels, "
                              "--every or --pieces)");
        if (!Line.AtPauses && (Line.BelowDb || Line.MinSeconds))
            throw EUsageError("--below and --min go with --at-pauses");
        if (PointsOption == "--at") {
            for (size_t Index = 0; Index < SplitAt.size(); ++Index) {
                // A time counted from the start must be above zero.
                if (!SplitAt[Index].End && SplitAt[Index].Ms == 0)
                    throw EUsageError("split times must lie after 0");
                const TTimeWord& Before = Index > 0 ? SplitAt[Index - 1] : SplitAt[Index];
                // Times of one kind must rise; from the start and back from the end they
                // are compared once the length is known.
                if (Index > 0 && Before.End == SplitAt[Index].End &&
                    (Before.End ? SplitAt[Index].Ms >= Before.Ms : SplitAt[Index].Ms <= Before.Ms))
                    throw EUsageError("split times must rise, \"" + FormatTimeWord(SplitAt[Index]) +
                                      "\" does not follow \"" + FormatTimeWord(Before) + "\"");
            }
            Line.Points = SplitAtTimes(SplitAt);
        }
        if (Line.AtPauses) {
            TPauseRules Rules;
            // Defaults fill in whichever of --below and --min was not given.
            Rules.BelowDb = Line.BelowDb.value_or(DefaultPauseBelowDb);
            Rules.MinSeconds = Line.MinSeconds.value_or(DefaultPauseMinSeconds);
            Line.Points = SplitAtPauses(Rules);
        }
        // Every piece needs its own name, from %n or %t; a dry run names nothing, so it is exempt.
        if (!Line.DryRun && !PatternNamesPieces(Line.OutputPattern()))
            throw EUsageError("output pattern \"" + Line.OutputPattern() +
                              "\" needs %n or %t to name the pieces");
    }
    if (Line.Tag.Track && Line.Tag.NumberTracks)
        throw EUsageError("--track and --number-tracks exclude each other");
    return Line;
}

std::string TCommandLine::OutputPattern() const {
    std::string Pattern = Output;
    // With no -o, a split is named "%f-%n.mp3" and a cut "%f.mp3". With -d "out", a split gives
    // "out/%f-%n.mp3".
    if (Pattern.empty()) Pattern = Command == TCommand::Split ? "%f-%n.mp3" : "%f.mp3";
    if (OutDir.empty()) return Pattern;
    return (std::filesystem::path(OutDir) / Pattern).string();
}
