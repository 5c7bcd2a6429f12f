#pragma once
// Preview playback of an analysed file through a media player: from one timeline
// position to another, with the player's position and stop read back on the timeline.

#include <cstdint>
#include <functional>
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

    // Starts [FromMs, ToMs) of the timeline and returns at once: false when there is no
    // MP3 or the player refused, true when it plays or gets the file ready to. The
    // player's errors pass through (EMediaPlayerError).
    bool PlayRange(int64_t FromMs, int64_t ToMs);
    // Stops and releases the file; nothing is open afterwards.
    void Stop();
    // The playing position on the timeline, or -1 when not playing.
    int64_t Position();
    // Where the preview stands on the timeline, also stopped at the end of its range; -1
    // with nothing open.
    int64_t LastPosition();
    // The player stands still. A failure it met on its own since the last question is
    // thrown here, once (EMediaPlayerError).
    bool IsStopped();
    // Called, from any thread, when the player has news.
    void SetNotice(std::function<void()> Notice);
    // The preview's volume as an amplitude factor (1 unchanged); also for later previews.
    void SetVolume(double Factor) { Player->SetVolume(Factor); }

private:
    // Passes on a failure that the player met on its own.
    void ThrowPlayerError();

    const TMp3Analysis& Analysis;
    std::unique_ptr<TMediaPlayer> Player;
};
