#pragma once
// The media player the engine drives for previews: open a file by name, seek, play up to
// an end position, report mode and position, close. All times are signed 32-bit
// milliseconds.
//
// Nothing here waits for the media framework. Open, Seek and Play only ask; the player
// carries the requests out as the file becomes ready, and tells its owner through the
// notice (SetNotice) that it has news. The owner then asks Mode, Position or TakeError on
// its own thread, which is where the news is turned into state.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// Why a preview cannot be heard.
enum class TMediaFailure {
    Media,         // the file, the decoder or the output failed; the text says how
    NoAudioOutput, // the system has no audio output to play to
};

// A failure of the player. what() carries the media framework's own text for the user;
// Debug() its details for the log (may be empty).
class EMediaPlayerError : public std::runtime_error {
public:
    explicit EMediaPlayerError(const std::string& Text, std::string Debug = {},
                               TMediaFailure Failure = TMediaFailure::Media)
        : std::runtime_error(Text), FDebug(std::move(Debug)), FFailure(Failure) {}
    const std::string& Debug() const { return FDebug; }
    TMediaFailure Failure() const { return FFailure; }

private:
    std::string FDebug;
    TMediaFailure FFailure;
};

// A failure that arrived while the player worked on its own (opening, seeking, playing).
struct TMediaError {
    std::string Text;
    std::string Debug;
    TMediaFailure Failure = TMediaFailure::Media;
};

enum class TPlayerMode : int32_t {
    NotReady = 0, // the file is being opened
    Stopped = 1,
    Playing = 2,
    Seeking = 4, // a play was asked for and waits for the file or a seek
};

class TMediaPlayer {
public:
    virtual ~TMediaPlayer() = default;

    // Called, from any thread, whenever the player has news (ready, at the end, failed).
    // It must only wake the owner's thread, which then asks the player. Set it while no
    // device is open.
    virtual void SetNotice(std::function<void()> Notice) { (void)Notice; }

    // Names the file for the next Open.
    virtual void SetFileName(const std::string& FileName) = 0;
    // Where the audio of that file begins: the bytes before it (a tag) are no audio and
    // need not be read. Positions stay those of the audio.
    virtual void SetAudioStart(int64_t Offset) { (void)Offset; }
    // Closes an open device first, then starts opening the named file and returns at once
    // (the mode is NotReady until the file is ready). Throws EMediaPlayerError when the
    // file cannot even be started on; no device is open then. A later failure arrives
    // through TakeError.
    virtual void Open() = 0;
    virtual bool IsOpen() const = 0;
    // Moves to PositionMs; done once the file is ready. A negative position is refused.
    virtual void Seek(int32_t PositionMs) = 0;
    // Kept for the next Play.
    virtual void SetEndPos(int32_t EndMs) = 0;
    // Plays from the current (or the asked) position to the end position, once the file
    // and a seek are ready; returns at once. An end before the start is refused: nothing
    // plays.
    virtual void Play() = 0;
    // Stopped when no device is open.
    virtual TPlayerMode Mode() = 0;
    // Current position, also when stopped at the end of a range; -1 with no device open.
    virtual int32_t Position() = 0;
    // Stops playback and releases the file; does nothing with no device open.
    virtual void Close() = 0;
    // The failure that ended the device since the last call, if any; no device is open
    // after one. Reported once.
    virtual std::optional<TMediaError> TakeError() { return std::nullopt; }
    // The loudness of what plays, as an amplitude factor (1 unchanged, 0 silent, up to 10);
    // kept for later devices too, and taken at once by one that plays.
    virtual void SetVolume(double Factor) { (void)Factor; }
};

// The real player: GStreamer, playing to the given audio sink description
// ("autoaudiosink" by default; tests pass a silent sink that keeps real time).
std::unique_ptr<TMediaPlayer> CreateGstMediaPlayer(const std::string& AudioSink = "autoaudiosink");
