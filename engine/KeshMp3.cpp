/*
 * Builds the engine from the analysis and a preview player, stopping any preview before another
 * file loads.
 */
#include "KeshMp3.h"

TKeshMP3::TKeshMP3(const std::string& FileName) : TKeshMP3(CreateGstMediaPlayer(), FileName) {}

TKeshMP3::TKeshMP3(std::unique_ptr<TMediaPlayer> Player, const std::string& FileName)
    : TMp3Analysis(FileName), Preview(*this, std::move(Player)) {}

void TKeshMP3::LoadFile(const std::string& FileName) {
    Preview.Stop();
    TMp3Analysis::LoadFile(FileName);
}
