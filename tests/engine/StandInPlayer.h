#pragma once
// A media player stand-in for the engine's tests, benchmark and fuzz target: it opens
// nothing and records every call it receives, so that the
// engine's use of the player can be checked step by step.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MediaPlayer.h"

class TStandInPlayer : public TMediaPlayer {
public:
    explicit TStandInPlayer(int32_t LengthMs = 1000) : LengthMs(LengthMs) {}

    // Script: what the next calls report or do. LengthMs is the length a media player
    // would find, which the engine must not rely on: it counts the frames itself.
    int32_t LengthMs;
    int32_t PositionMs = 0;
    bool PlayStarts = true;       // Play() reaches the playing mode
    std::string OpenError;        // non-empty: Open() throws EMediaPlayerError with it
    std::vector<std::string> Log; // "SetFileName <name>", "Open", "Seek <ms>", ...
    int* ClosesSeen = nullptr;    // counts Close() calls where the test can see them afterwards

    void SetFileName(const std::string& FileName) override { Log.push_back("SetFileName " + FileName); }
    void Open() override {
        Log.push_back("Open");
        CurrentMode = TPlayerMode::Stopped;
        DeviceOpen = false;
        if (!OpenError.empty()) throw EMediaPlayerError(OpenError);
        DeviceOpen = true;
    }
    bool IsOpen() const override { return DeviceOpen; }
    void Seek(int32_t PositionMs) override { Log.push_back("Seek " + std::to_string(PositionMs)); }
    void SetEndPos(int32_t EndMs) override { Log.push_back("SetEndPos " + std::to_string(EndMs)); }
    void Play() override {
        Log.push_back("Play");
        if (DeviceOpen && PlayStarts) CurrentMode = TPlayerMode::Playing;
    }
    TPlayerMode Mode() override { return CurrentMode; }
    std::optional<TMediaError> TakeError() override { return std::exchange(Failure, std::nullopt); }
    int32_t Position() override { return DeviceOpen ? PositionMs : -1; }
    void Close() override {
        Log.push_back("Close");
        if (ClosesSeen != nullptr) ++*ClosesSeen;
        DeviceOpen = false;
        CurrentMode = TPlayerMode::Stopped;
    }

    // Lets a test end a preview as the real player does at the end position.
    void ReachEnd() { CurrentMode = TPlayerMode::Stopped; }
    // Lets a test fail the device as the real player does on a media error.
    void FailWith(const std::string& Text) {
        Failure = TMediaError{Text, "details for the log", TMediaFailure::Media};
        DeviceOpen = false;
        CurrentMode = TPlayerMode::Stopped;
    }

private:
    bool DeviceOpen = false;
    std::optional<TMediaError> Failure;
    TPlayerMode CurrentMode = TPlayerMode::Stopped;
};
