// The media player on GStreamer: filesrc ! decodebin ! audioconvert ! audioresample ! <sink>.
//
// No main loop is needed: every call drains the pipeline's bus itself, which is how the
// player learns of the end of a play range and of errors while playing.

#include "GstHandles.h"
#include "MediaPlayer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long opening may take to decode the first audio, and a seek to settle: enough
// for a slow disk or a network share that has to wake up.
constexpr GstClockTime PrerollTimeoutNs = 30 * GST_SECOND;
constexpr GstClockTime SeekTimeoutNs = 30 * GST_SECOND;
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
        if (gst_buffer_map(Buffer, &Map, GST_MAP_WRITE)) {
            do
                Got = ::pread(Handle, Map.data, Want, AudioStart + Offset);
            while (Got < 0 && errno == EINTR);
            gst_buffer_unmap(Buffer, &Map);
        }
        GstFlowReturn Flow = GST_FLOW_OK;
        if (Got <= 0) {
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

class TGstMediaPlayer final : public TMediaPlayer {
public:
    explicit TGstMediaPlayer(std::string AudioSink) : AudioSink(std::move(AudioSink)) { InitGStreamerOnce(); }
    ~TGstMediaPlayer() override { Close(); }

    TGstMediaPlayer(const TGstMediaPlayer&) = delete;
    TGstMediaPlayer& operator=(const TGstMediaPlayer&) = delete;

    void SetFileName(const std::string& Name) override {
        FileName = Name;
        AudioStart = 0;
    }
    void SetAudioStart(int64_t Offset) override { AudioStart = Offset; }

    void Open() override {
        Close();
        BuildPipeline();
        const GstStateChangeReturn Change = gst_element_set_state(Pipeline.get(), GST_STATE_PAUSED);
        std::string Error;
        if (Change == GST_STATE_CHANGE_FAILURE) {
            Error = PendingErrorText("The file cannot be opened.");
        } else if (!WaitForAsyncDone(PrerollTimeoutNs, Error) && Error.empty()) {
            Error = "Opening the file timed out.";
        }
        if (!Error.empty()) {
            Close();
            throw EMediaPlayerError(Error);
        }
        Playing = false;
        LastPositionNs = 0;
    }

    bool IsOpen() const override { return Pipeline != nullptr; }

    int32_t Length() override {
        if (!Pipeline) return 0;
        DrainBus();
        gint64 DurationNs = -1;
        if (gst_element_query_duration(Pipeline.get(), GST_FORMAT_TIME, &DurationNs) && DurationNs >= 0)
            return NsToMs(DurationNs);
        DurationNs = ParserEstimateNs();
        return DurationNs >= 0 ? NsToMs(DurationNs) : 0;
    }

    void Seek(int32_t PositionMs) override {
        if (!Pipeline || PositionMs < 0) return;
        Pause();
        SeekTo(MsToNs(PositionMs), NoStop);
    }

    void SetEndPos(int32_t Ms) override { EndMs = Ms; }

    void Play() override {
        if (!Pipeline) return;
        Pause();
        // The end position serves one play, as it did on the platform this replaces.
        const int32_t PlayEndMs = std::exchange(EndMs, -1);
        gint64 FromNs = -1;
        if (!gst_element_query_position(Pipeline.get(), GST_FORMAT_TIME, &FromNs) || FromNs < 0)
            FromNs = LastPositionNs;
        gint64 StopNs = NoStop;
        if (PlayEndMs >= 0) {
            StopNs = MsToNs(PlayEndMs);
            if (StopNs < FromNs) return; // an end before the start: refused, nothing plays
        }
        if (!SeekTo(FromNs, StopNs)) return;
        Playing = gst_element_set_state(Pipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    }

    TPlayerMode Mode() override {
        if (!Pipeline) return TPlayerMode::Stopped;
        DrainBus();
        return Playing ? TPlayerMode::Playing : TPlayerMode::Stopped;
    }

    int32_t Position() override {
        if (!Pipeline) return -1;
        DrainBus();
        gint64 PositionNs = -1;
        // Just after a seek or a start the query may find no position yet: the last one
        // known stands, not a jump back to 0.
        if (gst_element_query_position(Pipeline.get(), GST_FORMAT_TIME, &PositionNs) && PositionNs >= 0)
            LastPositionNs = PositionNs;
        return NsToMs(LastPositionNs);
    }

    void Close() override {
        if (!Pipeline) {
            Reader.reset();
            return;
        }
        gst_element_set_state(Pipeline.get(), GST_STATE_NULL);
        Bus.reset();
        Pipeline.reset();
        Reader.reset(); // after the pipeline, whose source called it
        Playing = false;
    }

private:
    void BuildPipeline() {
        auto NewPipeline = AdoptFloating(gst_pipeline_new("clipvane-player"));
        const bool SkipTag = AudioStart >= SkippedTagBytes;
        auto Source = AdoptFloating(gst_element_factory_make(SkipTag ? "appsrc" : "filesrc", nullptr));
        auto Decoder = AdoptFloating(gst_element_factory_make("decodebin", nullptr));
        if (!NewPipeline || !Source || !Decoder)
            throw EMediaPlayerError("The GStreamer elements filesrc and decodebin are not available.");

        const std::string OutputDescription = "audioconvert ! audioresample ! " + AudioSink;
        GError* RawError = nullptr;
        GstElement* RawOutput = gst_parse_bin_from_description(OutputDescription.c_str(), TRUE, &RawError);
        TGErrorPtr Error(RawError);
        auto Output = AdoptFloating(RawOutput);
        if (Error || !Output)
            throw EMediaPlayerError(Error && Error->message ? Error->message
                                                            : "The audio output cannot be made.");

        if (SkipTag) {
            Reader = std::make_unique<TAudioReader>(FileName, AudioStart);
            if (!Reader->IsOpen()) throw EMediaPlayerError("The file cannot be opened.");
            gst_util_set_object_arg(G_OBJECT(Source.get()), "stream-type", "random-access");
            gst_util_set_object_arg(G_OBJECT(Source.get()), "format", "bytes");
            g_object_set(Source.get(), "size", static_cast<gint64>(Reader->Size()), nullptr);
            g_signal_connect(Source.get(), "need-data", G_CALLBACK(TAudioReader::NeedData), Reader.get());
            g_signal_connect(Source.get(), "seek-data", G_CALLBACK(TAudioReader::SeekData), Reader.get());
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
        Pipeline = std::move(NewPipeline);
    }

    // A stream without a length header (a constant-bitrate MP3 with no "Xing" or "Info"
    // frame) has no duration until the parser has seen a good part of it, which a
    // paused pipeline never lets it. The parser can already convert the byte length it
    // reads into time, from the frames it has seen: the value its duration takes later.
    gint64 ParserEstimateNs() {
        TGstObjectPtr<GstElement> Parser = FindParser();
        if (!Parser) return -1;
        TGstObjectPtr<GstPad> Input(gst_element_get_static_pad(Parser.get(), "sink"));
        gint64 Bytes = -1;
        if (!Input || !gst_pad_peer_query_duration(Input.get(), GST_FORMAT_BYTES, &Bytes) || Bytes < 0)
            return -1;
        gint64 Ns = -1;
        if (!gst_element_query_convert(Parser.get(), GST_FORMAT_BYTES, Bytes, GST_FORMAT_TIME, &Ns))
            return -1;
        return Ns;
    }

    TGstObjectPtr<GstElement> FindParser() {
        GstIterator* Elements = gst_bin_iterate_recurse(GST_BIN(Pipeline.get()));
        TGstObjectPtr<GstElement> Found;
        GValue Item = G_VALUE_INIT;
        bool Done = false;
        while (!Done) {
            switch (gst_iterator_next(Elements, &Item)) {
            case GST_ITERATOR_OK: {
                auto* Element = GST_ELEMENT(g_value_get_object(&Item));
                GstElementFactory* Factory = gst_element_get_factory(Element);
                const gchar* Klass =
                    Factory ? gst_element_factory_get_metadata(Factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
                if (Klass && std::strstr(Klass, "Parser")) {
                    Found.reset(GST_ELEMENT(gst_object_ref(Element)));
                    Done = true;
                }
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
        return Found;
    }

    // Handles one bus message. Returns true for the end of an asynchronous state change.
    bool Handle(GstMessage* Message, std::string* Error) {
        switch (GST_MESSAGE_TYPE(Message)) {
        case GST_MESSAGE_EOS:
            Playing = false;
            return false;
        case GST_MESSAGE_ERROR:
            Playing = false;
            if (Error && Error->empty()) *Error = ErrorText(Message);
            return false;
        case GST_MESSAGE_ASYNC_DONE:
            return true;
        default:
            return false;
        }
    }

    void DrainBus() {
        if (!Bus) return;
        while (TGstMessagePtr Message{gst_bus_pop(Bus.get())})
            Handle(Message.get(), nullptr);
    }

    // Waits until the pipeline has settled after a state change or a flushing seek.
    // Returns false on an error (its text in Error) or when the wait timed out.
    bool WaitForAsyncDone(GstClockTime TimeoutNs, std::string& Error) {
        using Clock = std::chrono::steady_clock;
        const auto Deadline = Clock::now() + std::chrono::nanoseconds(TimeoutNs);
        const auto Wanted =
            static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR | GST_MESSAGE_EOS);
        for (;;) {
            const auto Left = std::chrono::duration_cast<std::chrono::nanoseconds>(Deadline - Clock::now());
            if (Left.count() <= 0) return false;
            TGstMessagePtr Message{
                gst_bus_timed_pop_filtered(Bus.get(), static_cast<GstClockTime>(Left.count()), Wanted)};
            if (!Message) return false;
            if (Handle(Message.get(), &Error)) return true;
            if (!Error.empty()) return false;
        }
    }

    // The text of an error already on the bus, after a state change failed at once.
    std::string PendingErrorText(const std::string& Fallback) {
        TGstMessagePtr Message{gst_bus_pop_filtered(Bus.get(), GST_MESSAGE_ERROR)};
        return Message ? ErrorText(Message.get()) : Fallback;
    }

    // Brings the pipeline to rest (also after it reached the end of a play range, when
    // it still stands in the playing state) and clears the bus of what led there.
    void Pause() {
        Playing = false;
        if (gst_element_set_state(Pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_ASYNC)
            gst_element_get_state(Pipeline.get(), nullptr, nullptr, SeekTimeoutNs);
        DrainBus();
        Playing = false;
    }

    // A flushing, accurate seek from StartNs up to StopNs (NoStop: to the end), waiting
    // until the pipeline stands there. A refused or failed seek raises nothing.
    bool SeekTo(gint64 StartNs, gint64 StopNs) {
        const auto Flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
        if (!gst_element_seek(Pipeline.get(), 1.0, GST_FORMAT_TIME, Flags, GST_SEEK_TYPE_SET, StartNs,
                              GST_SEEK_TYPE_SET, StopNs))
            return false;
        LastPositionNs = StartNs;
        std::string Error;
        return WaitForAsyncDone(SeekTimeoutNs, Error);
    }

    const std::string AudioSink;
    std::string FileName;
    int64_t AudioStart = 0;
    std::unique_ptr<TAudioReader> Reader;
    TGstObjectPtr<GstElement> Pipeline;
    TGstObjectPtr<GstBus> Bus;
    int32_t EndMs = -1;
    gint64 LastPositionNs = 0;
    bool Playing = false;
};

} // namespace

std::unique_ptr<TMediaPlayer> CreateGstMediaPlayer(const std::string& AudioSink) {
    return std::make_unique<TGstMediaPlayer>(AudioSink);
}
