#pragma once
// The media player the engine drives for play lengths and previews: open a file by
// name, report its length, seek, play up to an end position without waiting,
// report mode and position, close. All times are signed 32-bit milliseconds.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

// Raised when the player cannot open or play a file; what() carries the media
// layer's own error text.
class EMediaPlayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TPlayerMode : int32_t {
    NotReady = 0,
    Stopped = 1,
    Playing = 2,
    Recording = 3,
    Seeking = 4,
    Paused = 5,
    Open = 6,
};

class TMediaPlayer {
public:
    virtual ~TMediaPlayer() = default;

    // Names the file for the next Open.
    virtual void SetFileName(const std::string& FileName) = 0;
    // Where the audio of that file begins: the bytes before it (a tag) are no audio and
    // need not be read. Positions and lengths stay those of the audio.
    virtual void SetAudioStart(int64_t Offset) { (void)Offset; }
    // Closes an open device first, then opens the named file and waits until it is
    // ready. Throws EMediaPlayerError; no device is open after a failure.
    virtual void Open() = 0;
    virtual bool IsOpen() const = 0;
    // Play length of the open file; 0 with no device open.
    virtual int32_t Length() = 0;
    // Moves to PositionMs and waits until the device stands there.
    virtual void Seek(int32_t PositionMs) = 0;
    // Kept for the next Play.
    virtual void SetEndPos(int32_t EndMs) = 0;
    // Plays from the current position to the end position; returns at once. A device
    // refusing to play raises nothing: Mode() then does not report Playing.
    virtual void Play() = 0;
    // Stopped when no device is open.
    virtual TPlayerMode Mode() = 0;
    // Current position; -1 with no device open.
    virtual int32_t Position() = 0;
    // Stops playback and releases the file; does nothing with no device open.
    virtual void Close() = 0;
};

// The real player: GStreamer, playing to the given audio sink description
// ("autoaudiosink" by default; tests pass a silent sink that keeps real time).
std::unique_ptr<TMediaPlayer> CreateGstMediaPlayer(const std::string& AudioSink = "autoaudiosink");
