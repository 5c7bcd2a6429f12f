// The engine's default player, kept apart so that only programs that play link GStreamer.
#include "KeshMp3.h"

TKeshMP3::TKeshMP3(const std::string& FileName) : TKeshMP3(CreateGstMediaPlayer(), FileName) {}
