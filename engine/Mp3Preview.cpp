/*
 * Drives a TMediaPlayer over the file that a TMp3Analysis last analysed. Timeline milliseconds
 * become the player's by taking PlayerLagMs off on the way in, and the lag is added back on the
 * way out. PlayRange reopens the player for each range, and failures the player has stored are
 * raised as EMediaPlayerError by PlayRange and IsStopped.
 */
#include "Mp3Preview.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

TMp3Preview::TMp3Preview(const TMp3Analysis& Analysis, std::unique_ptr<TMediaPlayer> Player)
    : Analysis(Analysis), Player(std::move(Player)) {
    if (!this->Player) throw std::invalid_argument("the preview needs a media player");
}

TMp3Preview::~TMp3Preview() {
    // A destructor must not throw, so a failing Close is dropped.
    try {
        Player->Close();
    } catch (const std::exception&) {
    }
}

bool TMp3Preview::PlayRange(int64_t FromMs, int64_t ToMs) {
    const TMp3DataInfo& Info = Analysis.Info;
    if (!Info.Valid) return false;
    // Closed and reopened so that the player takes the current file and audio start.
    Player->Close();
    Player->SetFileName(Info.FileName);
    Player->SetAudioStart(Info.AudioStart);
    Player->Open();
    const int64_t LagMs = Analysis.PlayerLagMs();
    if (LagMs != 0) {
        // With a lag of 26 ms, a start at 10 ms becomes 0 rather than -16.
        FromMs = std::max<int64_t>(FromMs - LagMs, 0);
        ToMs = std::max<int64_t>(ToMs - LagMs, 0);
    }
    // The player counts in signed 32-bit milliseconds: it gets the low 32 bits.
    Player->Seek(static_cast<int32_t>(static_cast<uint32_t>(FromMs)));
    Player->SetEndPos(static_cast<int32_t>(static_cast<uint32_t>(ToMs)));
    Player->Play();
    ThrowPlayerError();
    const TPlayerMode Mode = Player->Mode();
    return Mode == TPlayerMode::Playing || Mode == TPlayerMode::Seeking;
}

void TMp3Preview::Stop() {
    Player->Close();
}

int64_t TMp3Preview::Position() {
    if (Player->Mode() != TPlayerMode::Playing) return -1;
    // The inverse of PlayRange's shift, kept at or above 0.
    return std::max<int64_t>(Player->Position() + Analysis.PlayerLagMs(), 0);
}

bool TMp3Preview::IsStopped() {
    ThrowPlayerError();
    return Player->Mode() == TPlayerMode::Stopped;
}

int64_t TMp3Preview::LastPosition() {
    const int32_t PositionMs = Player->Position();
    return PositionMs < 0 ? -1 : PositionMs + Analysis.PlayerLagMs();
}

void TMp3Preview::SetNotice(std::function<void()> Notice) {
    Player->SetNotice(std::move(Notice));
}

void TMp3Preview::ThrowPlayerError() {
    if (std::optional<TMediaError> Error = Player->TakeError())
        throw EMediaPlayerError(Error->Text, Error->Debug, Error->Failure);
}
