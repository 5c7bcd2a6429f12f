#pragma once
// Preview playback of an analysed file through a media player: from one timeline
// position to another, with the player's position and stop read back on the timeline.

#include <cstdint>
#include <memory>

#include "MediaPlayer.h"
#include "Mp3Analysis.h"

class TMp3Preview {
public:
    // Plays what Analysis last analysed; Analysis must outlive the preview.
    TMp3Preview(const TMp3Analysis& Analysis, std::unique_ptr<TMediaPlayer> Player);
    // Closes the player.
    ~TMp3Preview();
    TMp3Preview(const TMp3Preview&) = delete;
    TMp3Preview& operator=(const TMp3Preview&) = delete;

    // Plays [FromMs, ToMs) of the timeline; false when there is no MP3 or the player did
    // not start. The player's errors pass through (EMediaPlayerError).
    bool PlayRange(int64_t FromMs, int64_t ToMs);
    // Stops and releases the file; nothing is open afterwards.
    void Stop();
    // The playing position on the timeline, or -1 when not playing.
    int64_t Position();
    bool IsStopped();

private:
    const TMp3Analysis& Analysis;
    std::unique_ptr<TMediaPlayer> Player;
};
