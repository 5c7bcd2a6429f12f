/*
 * Each function decodes an MP3 file into interleaved signed 16-bit samples along with the sample
 * rate and channel count. DecodeSamples runs a GStreamer pipeline, optionally stripping an ID3v2
 * tag first. DecodeSamplesMpg123 reads the file through libmpg123 with gapless trimming on. Both
 * throw std::runtime_error when decoding cannot start or does not reach the end, and never return
 * a partial result.
 */
#include "DecodedSamples.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <gst/gst.h>
#include <mpg123.h>

namespace {

// The pipeline is set to the NULL state before its last reference is dropped, because GStreamer
// must stop its streaming threads before the elements are freed.
struct TUnref {
    void operator()(GstElement* Element) const {
        gst_element_set_state(Element, GST_STATE_NULL);
        gst_object_unref(Element);
    }
};

// The first queued error is popped and its text returned. With none on the bus, the generic text
// stands.
std::string ErrorOf(GstElement* Pipeline) {
    GstBus* Bus = gst_element_get_bus(Pipeline);
    std::string Text = "decoding failed";
    if (GstMessage* Message = gst_bus_pop_filtered(Bus, GST_MESSAGE_ERROR)) {
        GError* Error = nullptr;
        gst_message_parse_error(Message, &Error, nullptr);
        Text = Error->message;
        g_error_free(Error);
        gst_message_unref(Message);
    }
    gst_object_unref(Bus);
    return Text;
}

} // namespace

TDecodedSamples DecodeSamples(const std::string& FileName, bool WithID3v2) {
    // call_once makes gst_init run once per process, even if several threads make the first call.
    static std::once_flag Once;
    std::call_once(Once, [] { gst_init(nullptr, nullptr); });

    GError* Error = nullptr;
    // The decoder's own 16-bit output, so that no dither is added on the way.
    const std::string Description = std::string("filesrc name=source ! ") + (WithID3v2 ? "id3demux ! " : "") +
                                    "mpegaudioparse ! mpg123audiodec ! audioconvert "
                                    "dithering=none ! audio/x-raw,format=S16LE,layout=interleaved ! "
                                    "appsink name=sink sync=false";
    GstElement* Parsed = gst_parse_launch(Description.c_str(), &Error);
    if (Parsed == nullptr) {
        const std::string Text = Error != nullptr ? Error->message : "no pipeline";
        if (Error != nullptr) g_error_free(Error);
        throw std::runtime_error(Text);
    }
    // From here on, the deleter stops and releases the pipeline on every exit, including the
    // throws below.
    std::unique_ptr<GstElement, TUnref> Pipeline(Parsed);
    // gst_bin_get_by_name returns a new reference, so the source is released once its location is
    // set. The sink's reference is kept for the pull loop and released on both paths out.
    GstElement* Source = gst_bin_get_by_name(GST_BIN(Parsed), "source");
    g_object_set(Source, "location", FileName.c_str(), nullptr);
    gst_object_unref(Source);
    GstElement* Sink = gst_bin_get_by_name(GST_BIN(Parsed), "sink");
    if (gst_element_set_state(Parsed, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        gst_object_unref(Sink);
        throw std::runtime_error(ErrorOf(Parsed));
    }

    TDecodedSamples Result;
    for (;;) {
        GstSample* Sample = nullptr;
        // appsink's action signal: blocks until a sample, or null at the end or on an error.
        g_signal_emit_by_name(Sink, "pull-sample", &Sample);
        if (Sample == nullptr) break;
        // Channels and rate are read from the first sample's caps only.
        if (Result.Channels == 0) {
            const GstStructure* Caps = gst_caps_get_structure(gst_sample_get_caps(Sample), 0);
            gst_structure_get_int(Caps, "channels", &Result.Channels);
            gst_structure_get_int(Caps, "rate", &Result.SampleRate);
        }
        GstMapInfo Map;
        GstBuffer* Buffer = gst_sample_get_buffer(Sample);
        if (gst_buffer_map(Buffer, &Map, GST_MAP_READ)) {
            // Map.size counts bytes, so it is divided into whole 16-bit samples before being
            // appended.
            const size_t Count = Map.size / sizeof(int16_t);
            const size_t At = Result.Samples.size();
            Result.Samples.resize(At + Count);
            std::memcpy(Result.Samples.data() + At, Map.data, Count * sizeof(int16_t));
            gst_buffer_unmap(Buffer, &Map);
        }
        gst_sample_unref(Sample);
    }
    // pull-sample returns null both at the end of the stream and after an error, and only the eos
    // property tells the two apart.
    gboolean Ended = FALSE;
    g_object_get(Sink, "eos", &Ended, nullptr);
    gst_object_unref(Sink);
    if (!Ended) throw std::runtime_error(ErrorOf(Parsed));
    return Result;
}

TDecodedSamples DecodeSamplesMpg123(const std::string& FileName) {
    int Error = MPG123_OK;
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> Handle(mpg123_new(nullptr, &Error),
                                                                    mpg123_delete);
    if (!Handle) throw std::runtime_error("mpg123: no decoder");
    // MPG123_GAPLESS lets libmpg123 trim the encoder delay and padding given in a LAME/Xing
    // header.
    mpg123_param(Handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // 16-bit output at the stream's own rate and channels.
    mpg123_format_none(Handle.get());
    const long* Rates = nullptr;
    size_t RateCount = 0;
    mpg123_rates(&Rates, &RateCount);
    for (size_t Index = 0; Index < RateCount; ++Index)
        mpg123_format(Handle.get(), Rates[Index], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(Handle.get(), FileName.c_str()) != MPG123_OK)
        throw std::runtime_error("mpg123: cannot open " + FileName);
    long Rate = 0;
    int Channels = 0;
    int Encoding = 0;
    if (mpg123_getformat(Handle.get(), &Rate, &Channels, &Encoding) != MPG123_OK)
        throw std::runtime_error("mpg123: no format in " + FileName);
    TDecodedSamples Decoded;
    Decoded.SampleRate = static_cast<int>(Rate);
    Decoded.Channels = Channels;
    std::vector<unsigned char> Buffer(16384);
    for (;;) {
        size_t Done = 0;
        // A read can deliver bytes together with DONE or NEW_FORMAT, so the data is appended
        // before the result is checked. Any other non-OK result throws.
        const int Result = mpg123_read(Handle.get(), Buffer.data(), Buffer.size(), &Done);
        const size_t Old = Decoded.Samples.size();
        Decoded.Samples.resize(Old + Done / sizeof(int16_t));
        std::memcpy(Decoded.Samples.data() + Old, Buffer.data(), Done - Done % sizeof(int16_t));
        if (Result == MPG123_DONE) break;
        if (Result != MPG123_OK && Result != MPG123_NEW_FORMAT)
            throw std::runtime_error(std::string("mpg123: ") + mpg123_plain_strerror(Result));
    }
    mpg123_close(Handle.get());
    return Decoded;
}
