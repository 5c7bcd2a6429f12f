/*
 * Provides the ways of splitting a file, each a TSplitPoints. Its PiecesOf turns the analysed
 * audio's length, chapters or pauses into pieces in time order that run from 0 to Info.Length. A
 * failure that concerns one file throws ESplitPointsError with exit status 1. The factory
 * functions at the end return each kind behind the common interface.
 */
#include "SplitPoints.h"

#include <utility>

#include "FilePauses.h"

namespace {

constexpr int ExitFileFailed = 1;

class TAtTimes : public TSplitPoints {
public:
    explicit TAtTimes(std::vector<TTimeWord> Times) : Times(std::move(Times)) {}

    TPieceList PiecesOf(const TMp3Analysis& Engine) const override {
        const TMp3DataInfo& Info = Engine.Info;
        TPieceList List;
        int64_t Start = 0;
        for (const TTimeWord& Time : Times) {
            const std::optional<int64_t> At = ResolveTimeMs(Time, Info.Length);
            // A time must lie strictly inside the audio. A time that does not resolve (At empty)
            // is reported as lying at or past the end.
            if (!At || *At <= 0 || *At >= Info.Length)
                throw ESplitPointsError(
                    "split time " + FormatTimeWord(Time) + " lies " +
                        (At && *At <= 0 ? "at or before the start" : "at or past the end") +
                        " of the audio (" + FormatTimeMs(Info.Length) + ")",
                    ExitFileFailed);
            // Times must rise. In "1:00 0:30" the 0:30 is refused, and so is a repeated time,
            // which would give an empty piece.
            if (*At <= Start)
                throw ESplitPointsError("split time " + FormatTimeWord(Time) + " (" + FormatTimeMs(*At) +
                                            ") does not follow " + FormatTimeMs(Start),
                                        ExitFileFailed);
            List.Pieces.push_back({Start, *At, {}, {}});
            Start = *At;
        }
        // The last piece runs from the final split time to the end, so n times give n + 1 pieces.
        List.Pieces.push_back({Start, Info.Length, {}, {}});
        return List;
    }

private:
    std::vector<TTimeWord> Times;
};

class TEvery : public TSplitPoints {
public:
    explicit TEvery(int64_t DurationMs) : DurationMs(DurationMs) {}

    TPieceList PiecesOf(const TMp3Analysis& Engine) const override {
        const TMp3DataInfo& Info = Engine.Info;
        TPieceList List;
        // With a 10 s duration and 25 s of audio, the pieces are 0–10, 10–20 and 20–25. The empty
        // test gives audio of zero length one piece, from 0 to 0.
        for (int64_t Start = 0; Start < Info.Length || List.Pieces.empty(); Start += DurationMs)
            List.Pieces.push_back({Start, std::min(Start + DurationMs, Info.Length), {}, {}});
        return List;
    }

private:
    int64_t DurationMs;
};

class TEqualPieces : public TSplitPoints {
public:
    explicit TEqualPieces(int Count) : Count(Count) {}

    TPieceList PiecesOf(const TMp3Analysis& Engine) const override {
        const TMp3DataInfo& Info = Engine.Info;
        // Each of the Count pieces needs at least one millisecond.
        if (Info.Length < Count)
            throw ESplitPointsError("--pieces " + std::to_string(Count) + ": the audio (" +
                                        FormatTimeMs(Info.Length) + ") is too short for that many pieces",
                                    ExitFileFailed);
        TPieceList List;
        for (int64_t Piece = 0; Piece < Count; ++Piece)
            List.Pieces.push_back({Info.Length * Piece / Count, Info.Length * (Piece + 1) / Count, {}, {}});
        return List;
    }

private:
    int64_t Count;
};

class TAtChapters : public TSplitPoints {
public:
    TPieceList PiecesOf(const TMp3Analysis& Engine) const override {
        const std::vector<TID3v2Chapter>& Chapters = Engine.ID3v2.Chapters();
        if (Chapters.empty())
            throw ESplitPointsError(Engine.Info.FileName + ": " +
                                        (Engine.ID3v2.Problem().empty()
                                             ? std::string("has no chapters to split at")
                                             : Engine.ID3v2.Problem()),
                                    ExitFileFailed);
        TPieceList List; // the titles go into the kept ID3v2 tag; an ID3v1 tag only when asked for
        // The first piece starts at 0 whatever the first chapter's start, so any audio before that
        // chapter belongs to the first piece.
        List.Pieces.push_back({0, Engine.Info.Length, Chapters.front().Title, {}});
        for (size_t Index = 1; Index < Chapters.size(); ++Index) {
            const int64_t StartMs = Chapters[Index].StartMs;
            // One piece per start, and none at or past the end of the audio.
            if (StartMs <= List.Pieces.back().StartMs || StartMs >= Engine.Info.Length) continue;
            List.Pieces.back().EndMs = StartMs;
            List.Pieces.push_back({StartMs, Engine.Info.Length, Chapters[Index].Title, {}});
        }
        return List;
    }
};

class TAtPauses : public TSplitPoints {
public:
    explicit TAtPauses(TPauseRules Rules) : Rules(Rules) {}

    TPieceList PiecesOf(const TMp3Analysis& Engine) const override {
        TFilePauses Found = FilePauses(Engine, Rules, false);
        TPieceList List;
        int64_t Start = 0;
        for (const int64_t At : PauseSplitTimes(Engine, Found.Pauses)) {
            List.Pieces.push_back({Start, At, {}, {}});
            Start = At;
        }
        List.Pieces.push_back({Start, Engine.Info.Length, {}, {}});
        // The warnings raised while finding pauses travel with the list.
        List.Warnings = std::move(Found.Warnings);
        return List;
    }

private:
    TPauseRules Rules;
};

} // namespace

std::unique_ptr<TSplitPoints> SplitAtChapters() {
    return std::make_unique<TAtChapters>();
}

std::unique_ptr<TSplitPoints> SplitAtTimes(std::vector<TTimeWord> Times) {
    return std::make_unique<TAtTimes>(std::move(Times));
}

std::unique_ptr<TSplitPoints> SplitEvery(int64_t DurationMs) {
    return std::make_unique<TEvery>(DurationMs);
}

std::unique_ptr<TSplitPoints> SplitIntoPieces(int Count) {
    return std::make_unique<TEqualPieces>(Count);
}

std::unique_ptr<TSplitPoints> SplitAtPauses(TPauseRules Rules) {
    return std::make_unique<TAtPauses>(Rules);
}
