#pragma once
// The MP3 engine as the window drives it: the analysis of one file and cuts from it
// (Mp3Analysis.h), with preview playback of that file beside it (Mp3Preview.h).

#include <cstdint>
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

    using TMp3Analysis::Gain;
    using TMp3Analysis::GainReport;
    using TMp3Analysis::ID3v2;
    using TMp3Analysis::ID3v2Changes;
    using TMp3Analysis::Info;
    using TMp3Analysis::KeepID3v2;
    using TMp3Analysis::SaveNote;
    using TMp3Analysis::SaveSegment;
    using TMp3Analysis::FrameLoudness;
    using TMp3Analysis::SetCollectLoudness;

    // Ends any preview first, also when the new file is no MP3: the player only ever
    // holds the file that Info describes.
    void LoadFile(const std::string& FileName);
    bool PlayRange(int64_t FromMs, int64_t ToMs) { return Preview.PlayRange(FromMs, ToMs); }
    void StopPlay() { Preview.Stop(); }
    int64_t GetPlayPosition() { return Preview.Position(); }
    bool IsStopped() { return Preview.IsStopped(); }

private:
    TMp3Preview Preview;
};
