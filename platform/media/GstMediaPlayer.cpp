// The media player on GStreamer: filesrc ! decodebin ! audioconvert ! audioresample ! <sink>.
//
// The caller's thread never waits on the pipeline. A sync handler on the bus only wakes
// the owner (the notice); the owner's next question drains the bus, and Handle turns each
// message into the player's state. Requests that need a ready file (the seek and the
// start of a play) wait in the player until the first preroll has finished. Closing hands
// the pipeline to a thread of its own, since a source blocked on a slow disk or network
// share may hold its shutdown up.

#include "GstHandles.h"
#include "MediaPlayer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// From this size on, the bytes before the audio (an ID3v2 tag with pictures) are not
// handed to GStreamer, whose tag reader would hold all of them in memory at once.
constexpr int64_t SkippedTagBytes = 1024 * 1024;
constexpr guint ReadChunkBytes = 64 * 1024;
// Seek stop value meaning "up to the end of the stream".
constexpr gint64 NoStop = -1;

void InitGStreamerOnce() {
    static std::once_flag Once;
    std::call_once(Once, [] { gst_init(nullptr, nullptr); });
}

int32_t NsToMs(gint64 Ns) {
    const gint64 Ms = Ns / static_cast<gint64>(GST_MSECOND);
    return static_cast<int32_t>(std::clamp<gint64>(Ms, 0, std::numeric_limits<int32_t>::max()));
}

gint64 MsToNs(int32_t Ms) {
    return static_cast<gint64>(Ms) * static_cast<gint64>(GST_MSECOND);
}

bool IsAudioPad(GstPad* Pad) {
    TGstCapsPtr Caps(gst_pad_get_current_caps(Pad));
    if (!Caps) Caps.reset(gst_pad_query_caps(Pad, nullptr));
    if (!Caps || gst_caps_get_size(Caps.get()) == 0) return false;
    const gchar* MediaType = gst_structure_get_name(gst_caps_get_structure(Caps.get(), 0));
    return g_str_has_prefix(MediaType, "audio/");
}

// decodebin announces its decoded streams on its streaming thread; the first audio
// stream goes to the output bin, any other stream is left unlinked.
void OnDecodedPad(GstElement* /*Decoder*/, GstPad* Pad, gpointer OutputBin) {
    if (!IsAudioPad(Pad)) return;
    TGstObjectPtr<GstPad> Sink(gst_element_get_static_pad(GST_ELEMENT(OutputBin), "sink"));
    if (Sink && !gst_pad_is_linked(Sink.get())) gst_pad_link(Pad, Sink.get());
}

// A file whose streams hold no audio would otherwise never preroll.
void OnNoMorePads(GstElement* Decoder, gpointer OutputBin) {
    TGstObjectPtr<GstPad> Sink(gst_element_get_static_pad(GST_ELEMENT(OutputBin), "sink"));
    if (Sink && gst_pad_is_linked(Sink.get())) return;
    TGErrorPtr Error(g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_WRONG_TYPE,
                                         "The file holds no audio stream."));
    gst_element_post_message(Decoder, gst_message_new_error(GST_OBJECT(Decoder), Error.get(), nullptr));
}

// The bytes of a file from its audio on, handed to an appsrc in random-access mode:
// GStreamer sees a stream that begins with the first frame.
class TAudioReader {
public:
    TAudioReader(const std::string& FileName, int64_t AudioStart) : AudioStart(AudioStart) {
        Handle = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat Status {};
        if (Handle >= 0 && ::fstat(Handle, &Status) == 0)
            AudioBytes = std::max<int64_t>(Status.st_size - AudioStart, 0);
    }
    ~TAudioReader() {
        if (Handle >= 0) ::close(Handle);
    }
    TAudioReader(const TAudioReader&) = delete;
    TAudioReader& operator=(const TAudioReader&) = delete;

    bool IsOpen() const { return Handle >= 0; }
    int64_t Size() const { return AudioBytes; }

    static void NeedData(GstElement* Source, guint Length, gpointer Self) {
        static_cast<TAudioReader*>(Self)->Push(Source, Length);
    }
    static gboolean SeekData(GstElement* /*Source*/, guint64 Offset, gpointer Self) {
        auto* Reader = static_cast<TAudioReader*>(Self);
        const std::lock_guard<std::mutex> Lock(Reader->Guard);
        Reader->Offset = static_cast<int64_t>(Offset);
        return TRUE;
    }

private:
    void Push(GstElement* Source, guint Length) {
        const std::lock_guard<std::mutex> Lock(Guard);
        const guint Want = Length > 0 && Length < ReadChunkBytes * 4 ? Length : ReadChunkBytes;
        GstBuffer* Buffer = gst_buffer_new_allocate(nullptr, Want, nullptr);
        GstMapInfo Map;
        ssize_t Got = -1;
        errno = ENOMEM; // when the buffer cannot be mapped
        if (gst_buffer_map(Buffer, &Map, GST_MAP_WRITE)) {
            do
                Got = ::pread(Handle, Map.data, Want, AudioStart + Offset);
            while (Got < 0 && errno == EINTR);
            gst_buffer_unmap(Buffer, &Map);
        }
        GstFlowReturn Flow = GST_FLOW_OK;
        if (Got < 0) {
            // A read error is a failure the user must hear of, not the end of the audio.
            const int Error = errno;
            gst_buffer_unref(Buffer);
            TGErrorPtr Failure(g_error_new(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ,
                                           "The file could not be read: %s", std::strerror(Error)));
            gst_element_post_message(Source,
                                     gst_message_new_error(GST_OBJECT(Source), Failure.get(), nullptr));
            return;
        }
        if (Got == 0) {
            gst_buffer_unref(Buffer);
            g_signal_emit_by_name(Source, "end-of-stream", &Flow);
            return;
        }
        gst_buffer_set_size(Buffer, Got);
        GST_BUFFER_OFFSET(Buffer) = static_cast<guint64>(Offset);
        Offset += Got;
        g_signal_emit_by_name(Source, "push-buffer", Buffer, &Flow);
        gst_buffer_unref(Buffer);
    }

    int Handle = -1;
    const int64_t AudioStart;
    int64_t AudioBytes = 0;
    std::mutex Guard;
    int64_t Offset = 0;
};

// The parts of a closed pipeline that must go together, in this order: the pipeline
// stops every streaming thread before the reader it calls goes.
struct TClosedPipeline {
    TGstObjectPtr<GstElement> Pipeline;
    std::unique_ptr<TAudioReader> Reader;
    void Release() {
        if (Pipeline) gst_element_set_state(Pipeline.get(), GST_STATE_NULL);
        Pipeline.reset();
        Reader.reset();
    }
};

// What the bus's sync handler needs: the owner's notice, switched off when the pipeline
// closes (a streaming thread may still be posting then). Freed with the bus's handler.
struct TNoticeLink {
    std::function<void()> Notice;
    std::atomic<bool> Enabled{true};
};

GstBusSyncReply WakeOwner(GstBus* /*Bus*/, GstMessage* Message, gpointer Data) {
    switch (GST_MESSAGE_TYPE(Message)) {
    case GST_MESSAGE_ASYNC_DONE:
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR: {
        auto* Link = static_cast<TNoticeLink*>(Data);
        if (Link->Enabled && Link->Notice) Link->Notice();
        break;
    }
    default:
        break;
    }
    return GST_BUS_PASS; // the message stays on the bus for Handle
}

void FreeNoticeLink(gpointer Data) {
    delete static_cast<TNoticeLink*>(Data);
}

// Whether an automatic audio sink found no real output and fell back to a silent one.
bool FellBackToSilence(GstElement* Pipeline) {
    bool Silent = false;
    GstIterator* Elements = gst_bin_iterate_recurse(GST_BIN(Pipeline));
    GValue Item = G_VALUE_INIT;
    bool Done = false;
    while (!Done) {
        switch (gst_iterator_next(Elements, &Item)) {
        case GST_ITERATOR_OK: {
            auto* Element = GST_ELEMENT(g_value_get_object(&Item));
            GstElementFactory* Factory = gst_element_get_factory(Element);
            GstObject* Parent = GST_OBJECT_PARENT(Element);
            GstElementFactory* ParentFactory =
                Parent && GST_IS_ELEMENT(Parent) ? gst_element_get_factory(GST_ELEMENT(Parent)) : nullptr;
            if (Factory && ParentFactory && std::strcmp(GST_OBJECT_NAME(Factory), "fakesink") == 0 &&
                std::strcmp(GST_OBJECT_NAME(ParentFactory), "autoaudiosink") == 0)
                Silent = true;
            g_value_reset(&Item);
            break;
        }
        case GST_ITERATOR_RESYNC:
            gst_iterator_resync(Elements);
            break;
        default:
            Done = true;
            break;
        }
    }
    g_value_unset(&Item);
    gst_iterator_free(Elements);
    return Silent;
}

// The text and the details of an error message on the bus.
TMediaError ErrorOf(GstMessage* Message) {
    GError* RawError = nullptr;
    gchar* RawDebug = nullptr;
    gst_message_parse_error(Message, &RawError, &RawDebug);
    TGErrorPtr Error(RawError);
    TGCharPtr Debug(RawDebug);
    TMediaError Result;
    Result.Text = Error && Error->message && *Error->message ? Error->message : "Unknown media error";
    if (Debug) Result.Debug = Debug.get();
    return Result;
}

class TGstMediaPlayer final : public TMediaPlayer {
public:
    explicit TGstMediaPlayer(std::string AudioSink) : AudioSink(std::move(AudioSink)) { InitGStreamerOnce(); }
    ~TGstMediaPlayer() override {
        Close();
        for (TClosing& Closing : ClosingThreads)
            Closing.Thread.join();
    }

    TGstMediaPlayer(const TGstMediaPlayer&) = delete;
    TGstMediaPlayer& operator=(const TGstMediaPlayer&) = delete;

    void SetNotice(std::function<void()> Value) override { Notice = std::move(Value); }

    void SetFileName(const std::string& Name) override {
        FileName = Name;
        AudioStart = 0;
    }
    void SetAudioStart(int64_t Offset) override { AudioStart = Offset; }

    void Open() override {
        Close();
        Error.reset();
        BuildPipeline();
        // Up to READY this happens at once (the file is opened, the output chosen); the
        // preroll, which reads and decodes the first audio, goes on by itself.
        if (gst_element_set_state(Pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
            TMediaError Failure = PendingError("The file cannot be opened.");
            Close();
            throw EMediaPlayerError(Failure.Text, Failure.Debug);
        }
        if (AudioSink == "autoaudiosink" && FellBackToSilence(Pipeline.get())) {
            Close();
            throw EMediaPlayerError("No audio output was found: nothing can be heard.", {},
                                    TMediaFailure::NoAudioOutput);
        }
        Opening = true;
        Playing = false;
        WantPlay = false;
        SeekStartNs.reset();
        LastPositionNs = 0;
    }

    bool IsOpen() const override { return Pipeline != nullptr; }

    void Seek(int32_t PositionMs) override {
        if (!Pipeline || PositionMs < 0) return;
        Dispatch();
        if (!Pipeline) return;
        Pause();
        SeekStartNs = MsToNs(PositionMs);
        LastPositionNs = *SeekStartNs;
        if (!Opening) StartSeek(NoStop);
    }

    void SetEndPos(int32_t Ms) override { EndMs = Ms; }

    void Play() override {
        if (!Pipeline) return;
        Dispatch();
        if (!Pipeline) return;
        Pause();
        // The end position serves one play, as it did on the platform this replaces.
        const int32_t PlayEndMs = std::exchange(EndMs, -1);
        gint64 FromNs = SeekStartNs.value_or(-1);
        if (FromNs < 0 &&
            (!gst_element_query_position(Pipeline.get(), GST_FORMAT_TIME, &FromNs) || FromNs < 0))
            FromNs = LastPositionNs;
        PlayStopNs = PlayEndMs >= 0 ? MsToNs(PlayEndMs) : NoStop;
        if (PlayStopNs != NoStop && PlayStopNs < FromNs) return; // an end before the start: refused
        SeekStartNs = FromNs;
        WantPlay = true;
        if (!Opening) StartPlaying();
    }

    TPlayerMode Mode() override {
        Dispatch();
        if (!Pipeline) return TPlayerMode::Stopped;
        if (Playing) return TPlayerMode::Playing;
        if (WantPlay) return TPlayerMode::Seeking;
        return Opening ? TPlayerMode::NotReady : TPlayerMode::Stopped;
    }

    int32_t Position() override {
        Dispatch();
        if (!Pipeline) return -1;
        // Before the file is ready, and just after a seek or a start, the query may find
        // no position yet: the last one known stands, not a jump back to 0.
        gint64 PositionNs = -1;
        if (!Opening && gst_element_query_position(Pipeline.get(), GST_FORMAT_TIME, &PositionNs) &&
            PositionNs >= 0)
            LastPositionNs = PositionNs;
        return NsToMs(LastPositionNs);
    }

    void Close() override {
        Playing = false;
        WantPlay = false;
        Opening = false;
        SeekStartNs.reset();
        if (NoticeLink) NoticeLink->Enabled = false;
        NoticeLink = nullptr;
        Bus.reset();
        if (!Pipeline) {
            Reader.reset();
            return;
        }
        // A source blocked in a read would hold the shutdown up: the caller never waits.
        JoinFinishedClosings();
        auto Done = std::make_shared<std::atomic<bool>>(false);
        TClosedPipeline Closed{std::move(Pipeline), std::move(Reader)};
        std::thread Thread([Closed = std::move(Closed), Done]() mutable {
            Closed.Release();
            *Done = true;
        });
        ClosingThreads.push_back({std::move(Thread), std::move(Done)});
    }

    std::optional<TMediaError> TakeError() override {
        Dispatch();
        return std::exchange(Error, std::nullopt);
    }

private:
    void BuildPipeline() {
        auto NewPipeline = AdoptFloating(gst_pipeline_new("clipvane-player"));
        const bool SkipTag = AudioStart >= SkippedTagBytes;
        auto Source = AdoptFloating(gst_element_factory_make(SkipTag ? "appsrc" : "filesrc", nullptr));
        auto Decoder = AdoptFloating(gst_element_factory_make("decodebin", nullptr));
        if (!NewPipeline || !Source || !Decoder)
            throw EMediaPlayerError("The GStreamer elements filesrc and decodebin are not available.");

        // A volume element of our own (not the sink's), so that every sink follows it.
        const std::string OutputDescription =
            "audioconvert ! volume name=" + std::string(VolumeName) + " ! audioresample ! " + AudioSink;
        GError* RawError = nullptr;
        GstElement* RawOutput = gst_parse_bin_from_description(OutputDescription.c_str(), TRUE, &RawError);
        TGErrorPtr ParseError(RawError);
        auto Output = AdoptFloating(RawOutput);
        if (ParseError || !Output)
            throw EMediaPlayerError(ParseError && ParseError->message ? ParseError->message
                                                                      : "The audio output cannot be made.");

        std::unique_ptr<TAudioReader> NewReader;
        if (SkipTag) {
            NewReader = std::make_unique<TAudioReader>(FileName, AudioStart);
            if (!NewReader->IsOpen())
                throw EMediaPlayerError("The file cannot be opened: " + std::string(std::strerror(errno)));
            gst_util_set_object_arg(G_OBJECT(Source.get()), "stream-type", "random-access");
            gst_util_set_object_arg(G_OBJECT(Source.get()), "format", "bytes");
            g_object_set(Source.get(), "size", static_cast<gint64>(NewReader->Size()), nullptr);
            g_signal_connect(Source.get(), "need-data", G_CALLBACK(TAudioReader::NeedData), NewReader.get());
            g_signal_connect(Source.get(), "seek-data", G_CALLBACK(TAudioReader::SeekData), NewReader.get());
        } else {
            g_object_set(Source.get(), "location", FileName.c_str(), nullptr);
        }
        gst_bin_add_many(GST_BIN(NewPipeline.get()), Source.get(), Decoder.get(), Output.get(), nullptr);
        if (!gst_element_link(Source.get(), Decoder.get()))
            throw EMediaPlayerError("The file source cannot be linked to the decoder.");
        // The output bin lives as long as the pipeline that holds both elements, and the
        // pipeline stops every streaming thread before it goes.
        g_signal_connect(Decoder.get(), "pad-added", G_CALLBACK(OnDecodedPad), Output.get());
        g_signal_connect(Decoder.get(), "no-more-pads", G_CALLBACK(OnNoMorePads), Output.get());

        Bus.reset(gst_element_get_bus(NewPipeline.get()));
        NoticeLink = new TNoticeLink;
        NoticeLink->Notice = Notice;
        gst_bus_set_sync_handler(Bus.get(), WakeOwner, NoticeLink, FreeNoticeLink);
        Pipeline = std::move(NewPipeline);
        Reader = std::move(NewReader);
        ApplyVolume();
    }

    void SetVolume(double Factor) override {
        Volume = std::clamp(Factor, 0.0, 10.0);
        ApplyVolume();
    }

    void ApplyVolume() {
        if (!Pipeline) return;
        GstElement* Element = gst_bin_get_by_name(GST_BIN(Pipeline.get()), VolumeName);
        if (!Element) return;
        g_object_set(Element, "volume", Volume, nullptr);
        gst_object_unref(Element);
    }

    static constexpr const char* VolumeName = "clipvane-volume";

    void JoinFinishedClosings() {
        std::erase_if(ClosingThreads, [](TClosing& Closing) {
            if (!*Closing.Done) return false;
            Closing.Thread.join();
            return true;
        });
    }

    // Drains the bus: the news the notice announced.
    void Dispatch() {
        while (Bus) {
            TGstMessagePtr Message{gst_bus_pop(Bus.get())};
            if (!Message) break;
            Handle(Message.get());
        }
    }

    // The one place where the pipeline's messages become the player's state.
    void Handle(GstMessage* Message) {
        switch (GST_MESSAGE_TYPE(Message)) {
        case GST_MESSAGE_ASYNC_DONE:
            if (!Opening) break;
            // The file is ready: what was asked for meanwhile is carried out now.
            Opening = false;
            if (WantPlay)
                StartPlaying();
            else if (SeekStartNs)
                StartSeek(NoStop);
            break;
        case GST_MESSAGE_EOS: {
            // At the end of the range: the position is where the sound stopped.
            gint64 PositionNs = -1;
            if (gst_element_query_position(Pipeline.get(), GST_FORMAT_TIME, &PositionNs) && PositionNs >= 0)
                LastPositionNs = PositionNs;
            Playing = false;
            WantPlay = false;
            break;
        }
        case GST_MESSAGE_ERROR:
            Fail(ErrorOf(Message));
            break;
        default:
            break;
        }
    }

    // A failure ends the device; it is kept until the owner takes it.
    void Fail(TMediaError Failure) {
        if (!Error) Error = std::move(Failure);
        Close();
    }

    // The error already on the bus after a state change failed at once.
    TMediaError PendingError(const std::string& Fallback) {
        TGstMessagePtr Message{gst_bus_pop_filtered(Bus.get(), GST_MESSAGE_ERROR)};
        if (Message) return ErrorOf(Message.get());
        return TMediaError{Fallback, {}, TMediaFailure::Media};
    }

    // Holds playback (also after the end of a range, where the pipeline still stands in
    // the playing state). The pause settles by itself; the seek that follows it flushes.
    void Pause() {
        Playing = false;
        if (gst_element_set_state(Pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
            Fail(PendingError("The player cannot pause."));
    }

    // A flushing, accurate seek to the asked start, up to StopNs (NoStop: the end).
    bool StartSeek(gint64 StopNs) {
        const gint64 StartNs = SeekStartNs.value_or(LastPositionNs);
        SeekStartNs.reset();
        const auto Flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
        if (!gst_element_seek(Pipeline.get(), 1.0, GST_FORMAT_TIME, Flags, GST_SEEK_TYPE_SET, StartNs,
                              GST_SEEK_TYPE_SET, StopNs)) {
            Fail({"The player cannot move to " + std::to_string(StartNs / GST_MSECOND) + " ms in this file.",
                  {},
                  TMediaFailure::Media});
            return false;
        }
        LastPositionNs = StartNs;
        return true;
    }

    // The asked range, from its start; the pipeline plays as soon as the seek has
    // prerolled.
    void StartPlaying() {
        WantPlay = false;
        if (!StartSeek(PlayStopNs)) return;
        if (gst_element_set_state(Pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            Fail(PendingError("The player cannot play this file."));
            return;
        }
        Playing = true;
    }

    const std::string AudioSink;
    std::function<void()> Notice;
    std::string FileName;
    int64_t AudioStart = 0;
    std::unique_ptr<TAudioReader> Reader;
    TGstObjectPtr<GstElement> Pipeline;
    TGstObjectPtr<GstBus> Bus;
    TNoticeLink* NoticeLink = nullptr; // owned by the bus's sync handler
    struct TClosing {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    std::vector<TClosing> ClosingThreads;
    std::optional<TMediaError> Error;
    int32_t EndMs = -1;
    double Volume = 1.0;
    gint64 PlayStopNs = NoStop;
    std::optional<gint64> SeekStartNs; // a seek asked for and not yet made
    gint64 LastPositionNs = 0;
    bool Opening = false;  // waiting for the first preroll
    bool WantPlay = false; // a play asked for while opening
    bool Playing = false;
};

} // namespace

std::unique_ptr<TMediaPlayer> CreateGstMediaPlayer(const std::string& AudioSink) {
    return std::make_unique<TGstMediaPlayer>(AudioSink);
}
