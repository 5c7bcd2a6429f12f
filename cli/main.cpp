// clipvane-cut: the engine on the command line. Prints facts about MP3 files, cuts a
// stretch out of one, or splits one into pieces, without decoding or re-encoding.
// Standard output carries only results; every failure is one line on standard error.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "AnsiText.h"
#include "CommandLine.h"
#include "CutPlan.h"
#include "DecodedPeaks.h"
#include "GainOptions.h"
#include "InfoReport.h"
#include "Mp3Analysis.h"
#include "Pauses.h"
#include "SafeOutput.h"


namespace {

constexpr int ExitDone = 0;
constexpr int ExitSomeFailed = 1;
constexpr int ExitUsage = 2;

constexpr const char* HelpText =
    R"(Usage: clipvane-cut COMMAND ...
Cut MP3 files without decoding or re-encoding them.

  clipvane-cut info [--json] [--loudness] FILE...
      Print each file's facts; --json prints one JSON object per file and line;
      --loudness decodes the audio and adds its loudness (EBU R128) and sample peak.
  clipvane-cut cut FILE [--from TIME] [--to TIME] -o OUT [TAG OPTIONS] [--force]
      Write the stretch from --from (default 0) to --to (default end) to OUT;
      --trim-silence [--below DB] moves both past silence at either end.
  clipvane-cut split FILE --at TIME[,TIME...] -o PATTERN [TAG OPTIONS] [--force]
  clipvane-cut split FILE --at-chapters -o PATTERN [TAG OPTIONS] [--force]
      Cut the whole file at each time, or where each of its chapters starts, into
      consecutive pieces. In PATTERN, %n is the piece's number (zero-padded), %f the
      source's name without extension, %t the chapter's title, %% a %.
  clipvane-cut split FILE --at-pauses [--below DB] [--min SECONDS] -o PATTERN ...
      Cut the whole file in the middle of each pause (see pauses).
  clipvane-cut pauses [--below DB] [--min SECONDS] [--json] [--fast] FILE...
      List the pauses: stretches quieter than DB (default -48 dBFS) for at least
      SECONDS (default 0.2), each with its start, end and middle. The audio is decoded;
      --fast reads the frames' loudness estimate instead (Layer III; rough).
  clipvane-cut --help | --version

TIME: seconds (90, 90.5), mm:ss[.fff], hh:mm:ss[.fff], or end (for --to).

Loudness options of cut and split (MPEG Layer III only; no re-encoding: each granule's
global_gain is changed, in whole steps of about 1.5 dB):
  --fade-in TIME  --fade-out TIME  fade each output in from / out to silence
  --gain DB       change the volume (rounded to whole steps; the rounding is told)
  --normalize LUFS  bring each output's loudness nearest to LUFS (-16 podcasts,
                  -23 broadcast) without raising its peak over -1 dBFS

Each output starts with the source's ID3v2 tag (its length, chapters and timed
frames made to fit the output); --no-id3v2 leaves it out.
Tag options (an ID3v1 tag is written only when one is given; they set the kept
ID3v2 tag's fields too):
  --title TEXT  --artist TEXT  --album TEXT  --year TEXT  --comment TEXT
  --track NUMBER  --genre NAME|NUMBER  --copy-tag (start from the source's ID3v1 tag)
  --number-tracks (split: each piece's track is its number)
  --no-id3v2

--force replaces existing output files; the source is never overwritten.
Exit status: 0 all done, 1 some file failed, 2 usage error.
)";

void Report(const std::string& Name, const std::string& Reason) {
    std::cerr << "clipvane-cut: " << Name << ": " << Reason << std::endl;
}

// One line on standard error that does not fail the command.
void Warn(const std::string& Name, const std::string& What) {
    std::cerr << "clipvane-cut: " << Name << ": warning: " << What << std::endl;
}

// Analyses a file; false (after reporting why) when it cannot be read or is no MP3.
bool Load(TMp3Analysis& Engine, const std::string& FileName) {
    struct stat Status {};
    if (::stat(FileName.c_str(), &Status) == 0 && S_ISDIR(Status.st_mode)) {
        Report(FileName, "is a folder");
        return false;
    }
    try {
        Engine.LoadFile(FileName);
    } catch (const std::exception& Error) {
        Report(FileName, Error.what());
        return false;
    }
    if (!Engine.Info.Valid) {
        Report(FileName, "not an MP3 file (no MPEG audio frame where the audio should begin)");
        return false;
    }
    return true;
}

int RunInfo(const TCommandLine& Line) {
    const int CodePage = CodePageOfEnvironment();
    TMp3Analysis Engine;
    int Status = ExitDone;
    bool FirstBlock = true;
    for (const std::string& FileName : Line.Files) {
        if (!Load(Engine, FileName)) {
            Status = ExitSomeFailed;
            continue;
        }
        const std::string Mode = ChannelModeOf(Engine.Info);
        TLoudness Loudness;
        if (Line.Loudness) {
            try {
                Loudness = MeasureLoudness(Engine.Info)->Whole();
            } catch (const std::exception& Error) {
                Report(FileName, std::string("cannot measure the loudness: ") + Error.what());
                Status = ExitSomeFailed;
                continue;
            }
        }
        if (Line.Json) {
            std::string Json = InfoJson(Engine.Info, Engine.ID3v2, Mode, CodePage);
            if (Line.Loudness) {
                Json.pop_back(); // the closing brace
                Json += ",\"loudness_lufs\":" + JsonDecibels(Loudness.IntegratedLufs) +
                        ",\"sample_peak_dbfs\":" + JsonDecibels(Loudness.PeakDbfs) + "}";
            }
            std::cout << Json << '\n';
        } else {
            if (!FirstBlock) std::cout << '\n';
            std::cout << InfoText(Engine.Info, Engine.ID3v2, Mode, CodePage);
            if (Line.Loudness) {
                const auto Value = [](double Decibels, const char* Unit) {
                    return std::isfinite(Decibels) ? JsonDecibels(Decibels) + " " + Unit
                                                   : std::string("none");
                };
                std::cout << "  Loudness:       " << Value(Loudness.IntegratedLufs, "LUFS") << '\n'
                          << "  Sample peak:    " << Value(Loudness.PeakDbfs, "dBFS") << '\n';
            }
        }
        std::cout.flush();
        FirstBlock = false;
    }
    return Status;
}

std::u32string Points(const std::optional<std::string>& Text) {
    return Text ? DecodeUtf8(*Text) : std::u32string();
}

// One output of a command: its number among Count pieces (0 for a cut), and the
// title of the chapter it holds when split at chapters.
struct TPiece {
    int Number = 0;
    int Count = 0;
    std::string ChapterTitle;
};

// The ID3v1 tag for an output, or an all-zero record (no tag) when no tag option is
// given. A piece's number sets the track when tracks are numbered.
TID3v1Tag TagFor(const TTagOptions& Options, const TMp3DataInfo& Source, const TPiece& Piece) {
    const int PieceNumber = Piece.Number;
    if (!Options.Any()) return TID3v1Tag{};
    const bool Overrides = Options.Title || Options.Artist || Options.Album || Options.Year ||
                           Options.Comment || Options.Track || Options.GenreIndex || Options.NumberTracks;
    const bool SourceHasTag = Source.ID3v1Size == 128;
    // The source's tag taken as it stands, byte for byte.
    if (Options.CopyTag && !Overrides) return SourceHasTag ? Source.Tag : TID3v1Tag{};

    const int CodePage = CodePageOfEnvironment();
    TTagTexts Texts;
    if (Options.CopyTag && SourceHasTag) Texts = TagTextsOf(Source.Tag, CodePage);
    if (!Piece.ChapterTitle.empty()) Texts.Title = DecodeUtf8(Piece.ChapterTitle);
    if (Options.Title) Texts.Title = Points(Options.Title);
    if (Options.Artist) Texts.Artist = Points(Options.Artist);
    if (Options.Album) Texts.Album = Points(Options.Album);
    if (Options.Year) Texts.Year = Points(Options.Year);
    if (Options.Comment) Texts.Comment = Points(Options.Comment);
    if (Options.Track) Texts.Track = Points(Options.Track);
    if (Options.GenreIndex) Texts.GenreIndex = *Options.GenreIndex;
    if (Options.NumberTracks && PieceNumber > 0) Texts.Track = DecodeUtf8(std::to_string(PieceNumber));
    return BuildID3v1Tag(Texts, CodePage);
}

// What the tag options change in the kept ID3v2 tag: the same fields, text whole.
TID3v2Changes ID3v2ChangesFor(const TTagOptions& Options, const TPiece& Piece) {
    TID3v2Changes Changes;
    if (!Piece.ChapterTitle.empty()) Changes.Title = Piece.ChapterTitle;
    if (Options.Title) Changes.Title = Options.Title;
    Changes.Artist = Options.Artist;
    Changes.Album = Options.Album;
    Changes.Year = Options.Year;
    Changes.Comment = Options.Comment;
    Changes.Track = Options.Track;
    if (Options.GenreIndex) Changes.Genre = Genres[static_cast<size_t>(*Options.GenreIndex)];
    if (Options.NumberTracks && Piece.Number > 0)
        Changes.Track = std::to_string(Piece.Number) + "/" + std::to_string(Piece.Count);
    return Changes;
}

// Writes one output with both tags; a note about the ID3v2 tag is told once per source.
void WriteOutput(TMp3Analysis& Engine, const TCommandLine& Line, int64_t StartMs, int64_t EndMs,
                 const TPiece& Piece, const std::string& Name, bool& Warned) {
    Engine.KeepID3v2 = Line.KeepID3v2;
    Engine.ID3v2Changes = ID3v2ChangesFor(Line.Tag, Piece);
    WriteCut(Engine, StartMs, EndMs, TagFor(Line.Tag, Engine.Info, Piece), Name, Line.Force);
    if (!Engine.SaveNote.empty() && !Warned) {
        Warn(Engine.Info.FileName, Engine.SaveNote);
        Warned = true;
    }
}

int64_t EngineMs(const TTimeWord& Time) {
    // An end mark at or past the end of the audio takes every sample to the end.
    return Time.End ? INT64_MAX : Time.Ms;
}

// Times that lie past the end of the audio would give empty outputs: refused.
bool WithinAudio(const std::string& FileName, const TMp3DataInfo& Info, const TTimeWord& Time,
                 const char* What) {
    if (Time.End || Info.Length <= 0 || Time.Ms < Info.Length) return true;
    Report(FileName, std::string(What) + " " + FormatTimeMs(Time.Ms) +
                         " lies at or past the end of the audio (" + FormatTimeMs(Info.Length) + ")");
    return false;
}

// Before the outputs: the rounding of --gain, and for --normalize the loudness of the
// whole timeline (one decode). False, after reporting why, when it cannot be measured.
bool PrepareGain(const TMp3Analysis& Engine, const TGainOptions& Options, const std::string& Source,
                 std::unique_ptr<TLoudnessTrack>& Track) {
    if (const std::string Note = GainRoundingNote(Options); !Note.empty())
        std::cerr << "clipvane-cut: " << Note << std::endl;
    if (!Options.NormalizeLufs) return true;
    try {
        Track = MeasureLoudness(Engine.Info);
    } catch (const std::exception& Error) {
        Report(Source, std::string("cannot measure the loudness: ") + Error.what());
        return false;
    }
    return true;
}

// The engine's gain for the output Name of [StartMs, EndMs): the options' fades and
// steps, or the steps that normalise that stretch.
void SetGainFor(TMp3Analysis& Engine, const TGainOptions& Options, const TLoudnessTrack* Track,
                int64_t StartMs, int64_t EndMs, const std::string& Name) {
    Engine.Gain = GainSettingsOf(Options);
    if (!Options.NormalizeLufs || Track == nullptr) return;
    const int32_t Rate = Engine.Info.SampleRate;
    const int64_t First = MarkToSample(StartMs, Rate);
    const int64_t End = EndMs >= Engine.Info.Length ? Engine.Info.TotalSamples : MarkToSample(EndMs, Rate);
    const TLoudness Measured = Track->Over(First, End);
    const TNormalisation Normal = NormaliseTo(Measured, *Options.NormalizeLufs);
    Engine.Gain.Steps = Normal.Steps;
    Report(Name, NormalisationNote(Measured, Normal, *Options.NormalizeLufs));
}

// What the gain of the output just written left undone.
void ReportGain(const TMp3Analysis& Engine, const std::string& Name) {
    if (const std::string Note = GainReportNote(Engine.GainReport); !Note.empty()) Report(Name, Note);
}

// A number for JSON: as short as it can be written, as printf's %g gives it.
std::string JsonNumber(double Value) {
    char Text[32];
    std::snprintf(Text, sizeof Text, "%g", Value);
    return Text;
}

TPauseRules PauseRulesOf(const TCommandLine& Line, double DefaultMinSeconds = DefaultPauseMinSeconds) {
    TPauseRules Rules;
    Rules.BelowDb = Line.BelowDb.value_or(DefaultPauseBelowDb);
    Rules.MinSeconds = Line.MinSeconds.value_or(DefaultMinSeconds);
    return Rules;
}

// The pauses of an analysed file: from its decoded audio, or with Fast from the frames'
// loudness where the frames carry it. A decode that stops part-way is told, and the
// pauses of what was decoded are kept. Source names what was used ("decoded", "frames").
std::vector<TPause> FilePauses(const TMp3Analysis& Engine, const TPauseRules& Rules, bool Fast,
                               std::string& Source) {
    const TMp3DataInfo& Info = Engine.Info;
    if (Fast && Engine.FrameLoudness().Frames() > 0) {
        Source = "frames";
        return FindPauses(Engine.FrameLoudness(), Info.SamplesPerFrame, Info.LeadSamples, Info.TotalSamples,
                          Rules, Info.SampleRate);
    }
    if (Fast)
        Warn(Info.FileName, "--fast needs Layer III frames with a bitrate; the audio is decoded instead");
    Source = "decoded";
    TDecodedPeaks Peaks(Info.TotalSamples);
    const std::atomic<bool> Never{false};
    const TDecodeResult Result = DecodePeaks(PeakSourceOf(Info), Peaks, Never);
    if (Result.Outcome == TDecodeOutcome::Failed)
        Warn(Info.FileName,
             Result.Error + "; pauses up to " +
                 FormatTimeMs(PauseMs(Peaks.BlocksDone() * Peaks.BlockSamples(), Info.SampleRate)) + " only");
    return FindPauses(Peaks, Rules, Info.SampleRate);
}

int RunPauses(const TCommandLine& Line) {
    const TPauseRules Rules = PauseRulesOf(Line);
    TMp3Analysis Engine;
    int Status = ExitDone;
    bool First = true;
    for (const std::string& FileName : Line.Files) {
        if (!Load(Engine, FileName)) {
            Status = ExitSomeFailed;
            continue;
        }
        std::string Source;
        const std::vector<TPause> Pauses = FilePauses(Engine, Rules, Line.Fast, Source);
        const int32_t Rate = Engine.Info.SampleRate;
        if (Line.Json) {
            std::string Json = "{\"file\":" + JsonString(FileName) +
                               ",\"below_db\":" + JsonNumber(Rules.BelowDb) +
                               ",\"min_seconds\":" + JsonNumber(Rules.MinSeconds) + ",\"from\":\"" + Source +
                               "\",\"pauses\":[";
            for (size_t Index = 0; Index < Pauses.size(); ++Index) {
                const TPause& Pause = Pauses[Index];
                Json += (Index > 0 ? ",{" : "{") + std::string("\"start_ms\":") +
                        std::to_string(PauseMs(Pause.StartSample, Rate)) +
                        ",\"end_ms\":" + std::to_string(PauseMs(Pause.EndSample, Rate)) +
                        ",\"middle_ms\":" + std::to_string(PauseMs(Pause.MiddleSample(), Rate)) + "}";
            }
            std::cout << Json << "]}\n";
        } else {
            if (Line.Files.size() > 1) std::cout << (First ? "" : "\n") << FileName << ":\n";
            for (const TPause& Pause : Pauses)
                std::cout << FormatTimeMs(PauseMs(Pause.StartSample, Rate)) << ' '
                          << FormatTimeMs(PauseMs(Pause.EndSample, Rate)) << ' '
                          << FormatTimeMs(PauseMs(Pause.MiddleSample(), Rate)) << '\n';
        }
        std::cout.flush();
        First = false;
    }
    return Status;
}

// Split times in the middle of each pause; pauses that touch the start or the end of
// the audio split nothing off.
void PauseSplits(const TMp3Analysis& Engine, const TCommandLine& Line, std::vector<TTimeWord>& SplitAt) {
    std::string Source;
    const int32_t Rate = Engine.Info.SampleRate;
    for (const TPause& Pause : FilePauses(Engine, PauseRulesOf(Line), false, Source)) {
        if (Pause.StartSample == 0 || Pause.EndSample >= Engine.Info.TotalSamples) continue;
        const int64_t Ms = PauseMs(Pause.MiddleSample(), Rate);
        if (Ms <= 0 || Ms >= Engine.Info.Length || (!SplitAt.empty() && Ms <= SplitAt.back().Ms)) continue;
        SplitAt.push_back(TTimeWord{Ms, false});
    }
}

// The marks moved past silence: From to the end of a pause that holds it, To to the start
// of one that holds the sample before it. Any quiet stretch counts, however short.
void TrimSilence(const TMp3Analysis& Engine, const TCommandLine& Line, int64_t& FromMs, int64_t& ToMs) {
    std::string Source;
    const std::vector<TPause> Pauses = FilePauses(Engine, PauseRulesOf(Line, 0.0), false, Source);
    const int32_t Rate = Engine.Info.SampleRate;
    const int64_t Total = Engine.Info.TotalSamples;
    const int64_t FromSample = MarkToSample(FromMs, Rate);
    const int64_t ToSample = ToMs >= Engine.Info.Length ? Total : MarkToSample(ToMs, Rate);
    if (const TPause* Leading = PauseAt(Pauses, FromSample)) FromMs = PauseMs(Leading->EndSample, Rate);
    if (ToSample > 0)
        if (const TPause* Trailing = PauseAt(Pauses, ToSample - 1))
            ToMs = PauseMs(Trailing->StartSample, Rate);
}

int RunCut(const TCommandLine& Line) {
    const std::string& Source = Line.Files.front();
    TMp3Analysis Engine;
    if (!Load(Engine, Source)) return ExitSomeFailed;
    if (!WithinAudio(Source, Engine.Info, Line.From, "--from")) return ExitSomeFailed;
    int64_t FromMs = EngineMs(Line.From);
    int64_t ToMs = EngineMs(Line.To);
    if (Line.TrimSilence) {
        TrimSilence(Engine, Line, FromMs, ToMs);
        if (ToMs <= FromMs) {
            Report(Source, "nothing but silence between --from and --to");
            return ExitSomeFailed;
        }
    }
    std::unique_ptr<TLoudnessTrack> Track;
    if (!PrepareGain(Engine, Line.Gain, Source, Track)) return ExitSomeFailed;
    try {
        CheckOutput(Line.Output, Source, Line.Force);
        SetGainFor(Engine, Line.Gain, Track.get(), FromMs, ToMs, Line.Output);
        bool Warned = false;
        WriteOutput(Engine, Line, FromMs, ToMs, TPiece{}, Line.Output, Warned);
    } catch (const EOutputError& Error) {
        Report(Line.Output, Error.what());
        return ExitSomeFailed;
    } catch (const EGainRefused& Refusal) {
        Report(Source, Refusal.what());
        return ExitSomeFailed;
    }
    ReportGain(Engine, Line.Output);
    std::cout << Line.Output << '\n';
    return ExitDone;
}

// Split times at the starts of the source's chapters (the first piece begins at 0
// whatever the first chapter's start), with each piece's chapter title.
bool ChapterSplits(const TMp3Analysis& Engine, std::vector<TTimeWord>& SplitAt,
                   std::vector<std::string>& Titles) {
    const std::vector<TID3v2Chapter>& Chapters = Engine.ID3v2.Chapters();
    if (Chapters.empty()) {
        Report(Engine.Info.FileName,
               Engine.ID3v2.Problem().empty() ? "has no chapters to split at" : Engine.ID3v2.Problem());
        return false;
    }
    Titles.push_back(Chapters.front().Title);
    for (size_t Index = 1; Index < Chapters.size(); ++Index) {
        const int64_t StartMs = Chapters[Index].StartMs;
        const int64_t LastMs = SplitAt.empty() ? 0 : SplitAt.back().Ms;
        if (StartMs <= LastMs || StartMs >= Engine.Info.Length) continue; // one piece per start
        SplitAt.push_back(TTimeWord{StartMs, false});
        Titles.push_back(Chapters[Index].Title);
    }
    return true;
}

int RunSplit(const TCommandLine& Line) {
    const std::string& Source = Line.Files.front();
    TMp3Analysis Engine;
    if (!Load(Engine, Source)) return ExitSomeFailed;
    std::vector<TTimeWord> SplitAt = Line.SplitAt;
    std::vector<std::string> Titles;
    if (Line.AtChapters && !ChapterSplits(Engine, SplitAt, Titles)) return ExitSomeFailed;
    if (Line.AtPauses) PauseSplits(Engine, Line, SplitAt);
    for (const TTimeWord& Time : SplitAt)
        if (!WithinAudio(Source, Engine.Info, Time, "split time")) return ExitSomeFailed;

    // Every output is checked before the first is written.
    const int Count = static_cast<int>(SplitAt.size()) + 1;
    try {
        CheckPattern(Line.Output, Count);
    } catch (const EUsageError& Error) {
        Report(Source, Error.what());
        return ExitUsage;
    }
    std::vector<TPiece> Pieces;
    std::vector<std::string> Names;
    for (int Number = 1; Number <= Count; ++Number) {
        TPiece Piece{Number, Count, Titles.empty() ? std::string() : Titles[static_cast<size_t>(Number - 1)]};
        Names.push_back(PieceFileName(Line.Output, Number, Count, Source, Piece.ChapterTitle));
        Pieces.push_back(std::move(Piece));
    }
    bool Refused = false;
    for (size_t Index = 0; Index < Names.size(); ++Index) {
        const std::string& Name = Names[Index];
        if (std::find(Names.begin(), Names.begin() + static_cast<std::ptrdiff_t>(Index), Name) !=
            Names.begin() + static_cast<std::ptrdiff_t>(Index)) {
            Report(Name, "named for two pieces (chapters of the same title); put %n in the pattern");
            Refused = true;
            continue;
        }
        try {
            CheckOutput(Name, Source, Line.Force);
        } catch (const EOutputError& Error) {
            Report(Name, Error.what());
            Refused = true;
        }
    }
    if (Refused) return ExitSomeFailed;
    std::unique_ptr<TLoudnessTrack> Track;
    if (!PrepareGain(Engine, Line.Gain, Source, Track)) return ExitSomeFailed;

    int Status = ExitDone;
    bool Warned = false;
    for (int Index = 0; Index < Count; ++Index) {
        const TTimeWord From = Index == 0 ? TTimeWord{} : SplitAt[static_cast<size_t>(Index - 1)];
        const TTimeWord To = Index + 1 < Count ? SplitAt[static_cast<size_t>(Index)] : TTimeWord{0, true};
        const std::string& Name = Names[static_cast<size_t>(Index)];
        try {
            SetGainFor(Engine, Line.Gain, Track.get(), EngineMs(From), EngineMs(To), Name);
            WriteOutput(Engine, Line, EngineMs(From), EngineMs(To), Pieces[static_cast<size_t>(Index)], Name,
                        Warned);
        } catch (const EOutputError& Error) {
            Report(Name, Error.what());
            Status = ExitSomeFailed;
            continue;
        } catch (const EGainRefused& Refusal) {
            Report(Source, Refusal.what()); // the same for every piece: nothing is written
            return ExitSomeFailed;
        }
        ReportGain(Engine, Name);
        std::cout << Name << '\n';
        std::cout.flush();
    }
    return Status;
}

} // namespace

int main(int ArgumentCount, char** Arguments) {
    // A write beyond a file-size limit then fails as a write error, and the temporary
    // file is removed, instead of the process being killed halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        TCommandLine Line;
        try {
            Line = ParseCommandLine(std::vector<std::string>(Arguments + 1, Arguments + ArgumentCount));
        } catch (const EUsageError& Error) {
            std::cerr << "clipvane-cut: " << Error.what() << " (see clipvane-cut --help)" << std::endl;
            return ExitUsage;
        }
        switch (Line.Command) {
        case TCommand::Help:
            std::cout << HelpText;
            return ExitDone;
        case TCommand::Version:
            std::cout << "clipvane-cut " << CLIPVANE_VERSION << '\n';
            return ExitDone;
        case TCommand::Info:
            return RunInfo(Line);
        case TCommand::Cut:
            return RunCut(Line);
        case TCommand::Split:
            return RunSplit(Line);
        case TCommand::Pauses:
            return RunPauses(Line);
        }
    } catch (const std::exception& Error) {
        std::cerr << "clipvane-cut: " << Error.what() << std::endl;
        return ExitSomeFailed;
    }
    return ExitDone;
}
