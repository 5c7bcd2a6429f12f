#include "MediaPlayer.h"

// Placeholder until the GStreamer player lands.
std::unique_ptr<TMediaPlayer> CreateGstMediaPlayer(const std::string&) {
    throw EMediaPlayerError("no media player");
}
