#pragma once
// The MP3 engine as the window drives it: the analysis of one file and cuts from it
// (Mp3Analysis.h), with preview playback of that file beside it (Mp3Preview.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "MediaPlayer.h"
#include "Mp3Analysis.h"
#include "Mp3Preview.h"
#include "Mp3Types.h"

class TKeshMP3 : private TMp3Analysis {
public:
    // An empty name analyses nothing. Uses the real GStreamer player.
    explicit TKeshMP3(const std::string& FileName = {});
    // With a player of the caller's choice (tests use a stand-in or a silent sink).
    explicit TKeshMP3(std::unique_ptr<TMediaPlayer> Player, const std::string& FileName = {});

    using TMp3Analysis::CheckOutput;
    using TMp3Analysis::FrameLoudness;
    using TMp3Analysis::Gain;
    using TMp3Analysis::GainReport;
    using TMp3Analysis::ID3v2;
    using TMp3Analysis::ID3v2Changes;
    using TMp3Analysis::Info;
    using TMp3Analysis::KeepID3v2;
    using TMp3Analysis::LastSaveFailure;
    using TMp3Analysis::Save;
    using TMp3Analysis::SaveNote;
    using TMp3Analysis::SaveSegment;
    using TMp3Analysis::SetCollectLoudness;

    // Ends any preview first, also when the new file is no MP3: the player only ever
    // holds the file that Info describes.
    void LoadFile(const std::string& FileName);
    // Starts a preview and returns at once: true when the player plays or is getting the
    // file ready to. A failure of the player is thrown as EMediaPlayerError.
    bool PlayRange(int64_t FromMs, int64_t ToMs) { return Preview.PlayRange(FromMs, ToMs); }
    void StopPlay() { Preview.Stop(); }
    // The playing position, -1 while the player does not play (also while it starts).
    int64_t GetPlayPosition() { return Preview.Position(); }
    // The player stands still. A failure it met since the last question is thrown here
    // as EMediaPlayerError, once.
    bool IsStopped() { return Preview.IsStopped(); }
    // Where the preview stands, also once it has stopped at the end of its range: the
    // place a Stop leaves the sound. -1 with no preview open.
    int64_t LastPlayPosition() { return Preview.LastPosition(); }
    // Called, from any thread, when the player has news; the owner's thread then asks.
    void SetPlaybackNotice(std::function<void()> Notice) { Preview.SetNotice(std::move(Notice)); }
    // The preview's volume as an amplitude factor (1 unchanged), now and for later previews.
    void SetPlayVolume(double Factor) { Preview.SetVolume(Factor); }

private:
    TMp3Preview Preview;
};
