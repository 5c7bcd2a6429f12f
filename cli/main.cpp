// clipvane-cut: the engine on the command line. Prints facts about MP3 files, cuts a
// stretch out of them, or splits them into pieces, without decoding or re-encoding.
// Standard output carries only results; every failure is one line on standard error.

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "AnsiText.h"
#include "CommandLine.h"
#include "CutPlan.h"
#include "FilePauses.h"
#include "FileStreams.h"
#include "GainOptions.h"
#include "InfoReport.h"
#include "Mp3Analysis.h"
#include "PieceNames.h"
#include "PieceTags.h"
#include "Progress.h"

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
  clipvane-cut cut FILE... [--from TIME] [--to TIME] (-o OUT | -d DIR) [OPTIONS]
      Write the stretch from --from (default 0) to --to (default end) of each file;
      --trim-silence [--below DB] moves both past silence at either end.
  clipvane-cut split FILE... POINTS (-o PATTERN | -d DIR) [OPTIONS]
      Cut each whole file into consecutive pieces. POINTS is one of:
        --at TIME[,TIME...]  at these times
        --at-chapters        where each of its chapters starts (%t: the chapter's title)
        --at-pauses [--below DB] [--min SECONDS]  in the middle of each pause (see pauses)
        --cue SHEET.cue      at the sheet's tracks (INDEX 01), with their titles
        --labels LABELS.txt  at Audacity's labels (a region gives a piece)
        --every DURATION     into pieces of this length, the last one shorter
        --pieces N           into N pieces of equal length
  clipvane-cut pauses [--below DB] [--min SECONDS] [--json] [--fast] FILE...
      List the pauses: stretches quieter than DB (default -48 dBFS) for at least
      SECONDS (default 0.2), each with its start, end and middle. The audio is decoded;
      --fast reads the frames' loudness estimate instead (Layer III; rough).
  clipvane-cut --help | --version

TIME: seconds (90, 90.5), mm:ss[.fff], hh:mm:ss[.fff]; end-TIME counts back from the
end of the audio (end-30, end-1:30); --to also takes end.

Output:
  -o OUT         the output's name, or a pattern: %f the source's name without
                 extension, %n the piece's number, %t its title, %a its artist,
                 %b the album, %% a %; -o - writes a cut to standard output
  -d, --out-dir DIR  the folder of the outputs (made when missing); alone, the
                 outputs are named %f.mp3 (cut) or %f-%n.mp3 (split)
  -n, --dry-run  print the pieces (output, start, end, length, title); write nothing
  --force        replace existing output files; the source is never overwritten

Loudness options of cut and split (MPEG Layer III only; no re-encoding: each granule's
global_gain is changed, in whole steps of about 1.5 dB):
  --fade-in TIME  --fade-out TIME  fade each output in from / out to silence
  --gain DB       change the volume (rounded to whole steps; the rounding is told)
  --normalize LUFS  bring each output's loudness nearest to LUFS (-16 podcasts,
                  -23 broadcast) without raising its peak over -1 dBFS

Each output starts with the source's ID3v2 tag (its length, chapters and timed
frames made to fit the output); --no-id3v2 leaves it out.
Tag options (an ID3v1 tag is written when one is given, or when the CUE sheet or
label file gives titles; they set the kept ID3v2 tag's fields too):
  --title TEXT  --artist TEXT  --album TEXT  --year TEXT  --comment TEXT
  --track NUMBER  --genre NAME|NUMBER  --copy-tag (start from the source's ID3v1 tag)
  --number-tracks (split: each piece's track is its number)
  --no-id3v2

Exit status: 0 all done, 1 some file failed, 2 usage error or a bad CUE sheet or label file.
)";

TProgress Progress;

void ReportLine(const std::string& Line) {
    Progress.Clear();
    std::cerr << "clipvane-cut: " << Line << std::endl;
}

void Report(const std::string& Name, const std::string& Reason) {
    ReportLine(Name + ": " + Reason);
}

// One line on standard error that does not fail the command.
void WarnAbout(const std::string& Name, const std::string& What) {
    Report(Name, "warning: " + What);
}

// One line for a save that failed, with the tool's own hint where it has one.
void Report(const TSaveError& Error) {
    std::string Line = Error.Text();
    if (Error.What == TSaveFailure::OutputExists) Line += "; --force replaces it";
    ReportLine(Line);
}

// SIGINT, SIGTERM, SIGHUP: the temporary file of the output being written goes, then
// the process ends as the signal would have ended it.
extern "C" void EndOnSignal(int Signal) {
    TOutputFile::RemovePendingOutputs();
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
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

// Before the outputs: for --normalize the loudness of the whole timeline (one decode). False, after reporting
// why, when it cannot be measured.
bool PrepareGain(const TMp3Analysis& Engine, const TGainOptions& Options, const std::string& Source,
                 std::unique_ptr<TLoudnessTrack>& Track) {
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

// The engine's end mark of a piece: at or past the length, every sample to the end.
int64_t EngineEndMs(int64_t EndMs, int64_t LengthMs) {
    return EndMs >= LengthMs ? INT64_MAX : EndMs;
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
        const TFilePauses Found = FilePauses(Engine, Rules, Line.Fast);
        for (const std::string& Warning : Found.Warnings)
            WarnAbout(FileName, Warning);
        const int32_t Rate = Engine.Info.SampleRate;
        if (Line.Json) {
            std::string Json = "{\"file\":" + JsonString(FileName) +
                               ",\"below_db\":" + JsonNumber(Rules.BelowDb) +
                               ",\"min_seconds\":" + JsonNumber(Rules.MinSeconds) + ",\"from\":\"" +
                               Found.From + "\",\"pauses\":[";
            for (size_t Index = 0; Index < Found.Pauses.size(); ++Index) {
                const TPause& Pause = Found.Pauses[Index];
                Json += (Index > 0 ? ",{" : "{") + std::string("\"start_ms\":") +
                        std::to_string(PauseMs(Pause.StartSample, Rate)) +
                        ",\"end_ms\":" + std::to_string(PauseMs(Pause.EndSample, Rate)) +
                        ",\"middle_ms\":" + std::to_string(PauseMs(Pause.MiddleSample(), Rate)) + "}";
            }
            std::cout << Json << "]}\n";
        } else {
            if (Line.Files.size() > 1) std::cout << (First ? "" : "\n") << FileName << ":\n";
            for (const TPause& Pause : Found.Pauses)
                std::cout << FormatTimeMs(PauseMs(Pause.StartSample, Rate)) << ' '
                          << FormatTimeMs(PauseMs(Pause.EndSample, Rate)) << ' '
                          << FormatTimeMs(PauseMs(Pause.MiddleSample(), Rate)) << '\n';
        }
        std::cout.flush();
        First = false;
    }
    return Status;
}

// The marks moved past silence: From to the end of a pause that holds it, To to the start
// of one that holds the sample before it. Any quiet stretch counts, however short.
void TrimSilence(const TMp3Analysis& Engine, const TCommandLine& Line, int64_t& FromMs, int64_t& ToMs) {
    const TFilePauses Found = FilePauses(Engine, PauseRulesOf(Line, 0.0), false);
    for (const std::string& Warning : Found.Warnings)
        WarnAbout(Engine.Info.FileName, Warning);
    const int32_t Rate = Engine.Info.SampleRate;
    const int64_t Total = Engine.Info.TotalSamples;
    const int64_t FromSample = MarkToSample(FromMs, Rate);
    const int64_t ToSample = ToMs >= Engine.Info.Length ? Total : MarkToSample(ToMs, Rate);
    if (const TPause* Leading = PauseAt(Found.Pauses, FromSample)) FromMs = PauseMs(Leading->EndSample, Rate);
    if (ToSample > 0)
        if (const TPause* Trailing = PauseAt(Found.Pauses, ToSample - 1))
            ToMs = PauseMs(Trailing->StartSample, Rate);
}

// The stretch a cut takes of the analysed file, as the one piece of a list; false
// (after reporting why) when the times do not fit the file.
bool CutPiece(const TCommandLine& Line, const TMp3DataInfo& Info, TPieceList& List) {
    if (Info.Length <= 0) {
        // No audio at all, whatever the times: the save tells that there is nothing to write.
        List.Pieces.push_back({0, 0, {}, {}});
        return true;
    }
    const std::optional<int64_t> From = ResolveTimeMs(Line.From, Info.Length);
    const std::optional<int64_t> To = Line.To.IsEnd() ? Info.Length : ResolveTimeMs(Line.To, Info.Length);
    const std::string Length = " (" + FormatTimeMs(Info.Length) + ")";
    if (!From || !To) {
        Report(Info.FileName, "--" +
                                  std::string(!From ? "from " + FormatTimeWord(Line.From)
                                                    : "to " + FormatTimeWord(Line.To)) +
                                  " lies before the start of the audio" + Length);
        return false;
    }
    if (*From >= Info.Length) {
        Report(Info.FileName,
               "--from " + FormatTimeMs(*From) + " lies at or past the end of the audio" + Length);
        return false;
    }
    if (*To <= *From) {
        Report(Info.FileName,
               "--to " + FormatTimeMs(*To) + " does not lie after --from " + FormatTimeMs(*From));
        return false;
    }
    List.Pieces.push_back({*From, *To, {}, {}});
    return true;
}

// The cut's one piece moved past silence at either end; false (after reporting why)
// when nothing but silence lies between the marks.
bool TrimPiece(const TMp3Analysis& Engine, const TCommandLine& Line, TPiece& Piece) {
    TrimSilence(Engine, Line, Piece.StartMs, Piece.EndMs);
    if (Piece.EndMs > Piece.StartMs) return true;
    Report(Engine.Info.FileName, "nothing but silence between --from and --to");
    return false;
}

class TCutRun {
public:
    explicit TCutRun(const TCommandLine& Line) : Line(Line), CodePage(CodePageOfEnvironment()) {}

    int Run() {
        if (!Line.DryRun && !Line.OutDir.empty() && !MakeOutDir()) return ExitSomeFailed;
        if (Line.ToStandardOutput() && !Line.DryRun && ::isatty(STDOUT_FILENO)) {
            Report("-o -", "standard output is a terminal; redirect it to a file or a pipe");
            return ExitSomeFailed;
        }
        if (const std::string Note = GainRoundingNote(Line.Gain); !Note.empty()) ReportLine(Note);
        TMp3Analysis Engine;
        for (size_t Index = 0; Index < Line.Files.size(); ++Index) {
            Progress.StartFile(Line.Files[Index], static_cast<int>(Index) + 1,
                               static_cast<int>(Line.Files.size()));
            RunFile(Engine, Line.Files[Index]);
        }
        Progress.Clear();
        return Status;
    }

private:
    void Fail(int Exit) { Status = std::max(Status, Exit); }

    bool MakeOutDir() {
        std::error_code Error;
        std::filesystem::create_directories(Line.OutDir, Error);
        if (Error) {
            Report(Line.OutDir, "cannot make the folder: " + Error.message());
            return false;
        }
        if (::access(Line.OutDir.c_str(), W_OK | X_OK) != 0) {
            Report(Line.OutDir, std::string("cannot write in the folder: ") + std::strerror(errno));
            return false;
        }
        return true;
    }

    void RunFile(TMp3Analysis& Engine, const std::string& Source) {
        if (!Load(Engine, Source)) return Fail(ExitSomeFailed);
        TPieceList List;
        if (Line.Command == TCommand::Cut) {
            if (!CutPiece(Line, Engine.Info, List)) return Fail(ExitSomeFailed);
            if (Line.TrimSilence && Engine.Info.Length > 0 && !TrimPiece(Engine, Line, List.Pieces.front()))
                return Fail(ExitSomeFailed);
        } else {
            try {
                List = Line.Points->PiecesOf(Engine);
            } catch (const ESplitPointsError& Error) {
                ReportLine(Error.what());
                return Fail(Error.ExitStatus);
            }
            for (const std::string& Warning : List.Warnings)
                WarnAbout(Source, Warning);
        }
        const int Count = static_cast<int>(List.Pieces.size());
        const bool Split = Line.Command == TCommand::Split;

        // Every output is named and checked before the first is written.
        std::vector<std::string> Names;
        std::set<std::string> Taken;
        bool Refused = false;
        for (int Number = 1; Number <= Count; ++Number) {
            const TPiece& Piece = List.Pieces[static_cast<size_t>(Number - 1)];
            TPieceNameFields Fields;
            Fields.Number = Number;
            Fields.Count = Count;
            Fields.SourceFile = Source;
            // The piece's own texts name it; the tag options where it has none.
            Fields.Title = !Piece.Title.empty() ? Piece.Title : Line.Tag.Title.value_or("");
            Fields.Artist = !Piece.Artist.empty() ? Piece.Artist : Line.Tag.Artist.value_or("");
            Fields.Album = !List.Album.empty() ? List.Album : Line.Tag.Album.value_or("");
            Names.push_back(Line.ToStandardOutput() ? std::string("-")
                                                    : PieceFileName(Line.OutputPattern(), Fields));
            if (Line.DryRun || Line.ToStandardOutput()) continue;
            if (!Taken.insert(Names.back()).second) {
                Report(Names.back(), "names two pieces of " + Source + "; put %n in the output pattern");
                Refused = true;
            } else if (const TSaveError Refusal = Engine.CheckOutput(Names.back(), Line.Force)) {
                Report(Refusal);
                Refused = true;
            }
        }
        if (Refused) return Fail(ExitSomeFailed);

        if (Line.DryRun) {
            for (int Index = 0; Index < Count; ++Index) {
                const TPiece& Piece = List.Pieces[static_cast<size_t>(Index)];
                std::cout << Names[static_cast<size_t>(Index)] << '\t' << FormatTimeMs(Piece.StartMs) << '\t'
                          << FormatTimeMs(Piece.EndMs) << '\t' << FormatTimeMs(Piece.EndMs - Piece.StartMs)
                          << '\t' << Piece.Title << '\n';
            }
            std::cout.flush();
            return;
        }

        std::unique_ptr<TLoudnessTrack> Track;
        if (!PrepareGain(Engine, Line.Gain, Source, Track)) return Fail(ExitSomeFailed);
        bool Noted = false;
        for (int Index = 0; Index < Count; ++Index) {
            const TPiece& Piece = List.Pieces[static_cast<size_t>(Index)];
            const std::string& Name = Names[static_cast<size_t>(Index)];
            const std::string Folder = std::filesystem::path(Name).parent_path().string();
            // A folder that refused one output refuses the rest: said once.
            if (FailedFolders.contains(Folder)) {
                Fail(ExitSomeFailed);
                continue;
            }
            Progress.StartPiece(Name, Index + 1, Count);
            const TPiece* Own = Split ? &Piece : nullptr;
            const TPieceList* Of = Split ? &List : nullptr;
            TSaveRequest Request;
            Request.StartMs = Piece.StartMs;
            Request.EndMs = EngineEndMs(Piece.EndMs, Engine.Info.Length);
            Request.OutFileName = Line.ToStandardOutput() ? "standard output" : Name;
            Request.Tag = TagFor(Line.Tag, Engine.Info, Split ? Index + 1 : 0, Own, Of, CodePage,
                                 [this](const std::string& Text) { Warn(Text); });
            Request.Replace = Line.Force;
            if (Line.ToStandardOutput()) Request.StreamFd = STDOUT_FILENO;
            Engine.KeepID3v2 = Line.KeepID3v2;
            Engine.ID3v2Changes = ID3v2ChangesFor(Line.Tag, Split ? Index + 1 : 0, Count, Own, Of);
            TSaveResult Result;
            try {
                SetGainFor(Engine, Line.Gain, Track.get(), Request.StartMs, Request.EndMs,
                           Request.OutFileName);
                Result = Engine.Save(Request);
            } catch (const EGainRefused& Refusal) {
                Report(Source, Refusal.what()); // the same for every piece: nothing is written
                return Fail(ExitSomeFailed);
            }
            if (Result.Error) {
                Report(Result.Error);
                Fail(ExitSomeFailed);
                if (Result.Error.What == TSaveFailure::CreateFailed) FailedFolders.insert(Folder);
                continue;
            }
            // A note about the ID3v2 tag is told once per source.
            if (!Engine.SaveNote.empty() && !Noted) {
                ReportLine(Source + ": warning: " + Engine.SaveNote);
                Noted = true;
            }
            ReportGain(Engine, Request.OutFileName);
            if (Line.ToStandardOutput()) continue;
            Progress.Clear();
            std::cout << Name << '\n';
            std::cout.flush();
        }
    }

    void Warn(const std::string& Text) {
        if (Warned.insert(Text).second) ReportLine("warning: " + Text);
    }

    const TCommandLine& Line;
    const int CodePage;
    int Status = ExitDone;
    std::set<std::string> Warned;
    std::set<std::string> FailedFolders;
};

} // namespace

int main(int ArgumentCount, char** Arguments) {
    // A write beyond a file-size limit then fails as a write error, and the temporary
    // file is removed, instead of the process being killed halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(Signal, EndOnSignal);
    try {
        TCommandLine Line;
        try {
            Line = ParseCommandLine(std::vector<std::string>(Arguments + 1, Arguments + ArgumentCount),
                                    CodePageOfEnvironment());
        } catch (const EUsageError& Error) {
            std::cerr << "clipvane-cut: " << Error.what() << " (see clipvane-cut --help)" << std::endl;
            return ExitUsage;
        } catch (const ESplitPointsError& Error) {
            std::cerr << "clipvane-cut: " << Error.what() << std::endl;
            return Error.ExitStatus;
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
        case TCommand::Split:
            return TCutRun(Line).Run();
        case TCommand::Pauses:
            return RunPauses(Line);
        }
    } catch (const std::exception& Error) {
        Progress.Clear();
        std::cerr << "clipvane-cut: " << Error.what() << std::endl;
        return ExitSomeFailed;
    }
    return ExitDone;
}
