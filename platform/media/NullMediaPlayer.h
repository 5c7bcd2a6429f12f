#pragma once
// A player that plays nothing: for programs that only analyse and cut files, and must
// not load a media framework for it. It opens every file and reports no length.

#include <memory>
#include <string>

#include "MediaPlayer.h"

class TNullMediaPlayer : public TMediaPlayer {
public:
    void SetFileName(const std::string&) override {}
    void Open() override { Opened = true; }
    bool IsOpen() const override { return Opened; }
    int32_t Length() override { return 0; }
    void Seek(int32_t) override {}
    void SetEndPos(int32_t) override {}
    // Nothing plays, so the mode never becomes Playing.
    void Play() override {}
    TPlayerMode Mode() override { return TPlayerMode::Stopped; }
    int32_t Position() override { return Opened ? 0 : -1; }
    void Close() override { Opened = false; }

private:
    bool Opened = false;
};
