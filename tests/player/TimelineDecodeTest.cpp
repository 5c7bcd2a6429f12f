// The engine's timeline against GStreamer's decoder (mpg123 behind decodebin), the one
// the preview plays through: the length the engine counts is the number of samples the
// decoder puts out, and a position on the timeline is the same position for the player.

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KeshMp3.h"
#include "MediaPlayer.h"

namespace {

std::string DataFile(const std::string& Name) {
    return std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name;
}

void CollectSamples(GstElement* /*Sink*/, GstBuffer* Buffer, GstPad* /*Pad*/, gpointer Samples) {
    GstMapInfo Map;
    if (!gst_buffer_map(Buffer, &Map, GST_MAP_READ)) return;
    auto& Out = *static_cast<std::vector<int16_t>*>(Samples);
    const size_t Count = Map.size / sizeof(int16_t);
    const size_t Old = Out.size();
    Out.resize(Old + Count);
    std::memcpy(Out.data() + Old, Map.data, Count * sizeof(int16_t));
    gst_buffer_unmap(Buffer, &Map);
}

// Decodes FileName to interleaved 16-bit samples, from FromMs on (an accurate seek, as
// the player makes) when it is not negative. Empty after an error.
std::vector<int16_t> Decode(const std::string& FileName, int64_t FromMs = -1) {
    gst_init(nullptr, nullptr);
    const std::string Description =
        "filesrc name=source ! decodebin ! audioconvert ! "
        "audio/x-raw,format=S16LE ! fakesink name=sink sync=false signal-handoffs=true";
    GstElement* Pipeline = gst_parse_launch(Description.c_str(), nullptr);
    std::vector<int16_t> Samples;
    if (Pipeline == nullptr) return Samples;
    GstElement* Source = gst_bin_get_by_name(GST_BIN(Pipeline), "source");
    GstElement* Sink = gst_bin_get_by_name(GST_BIN(Pipeline), "sink");
    g_object_set(Source, "location", FileName.c_str(), nullptr);
    g_signal_connect(Sink, "handoff", G_CALLBACK(CollectSamples), &Samples);
    gst_element_set_state(Pipeline, GST_STATE_PAUSED);
    gst_element_get_state(Pipeline, nullptr, nullptr, 10 * GST_SECOND);
    if (FromMs >= 0) {
        gst_element_seek_simple(Pipeline, GST_FORMAT_TIME,
                                static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                FromMs * GST_MSECOND);
        gst_element_get_state(Pipeline, nullptr, nullptr, 10 * GST_SECOND);
        Samples.clear(); // what prerolled before the seek
    }
    gst_element_set_state(Pipeline, GST_STATE_PLAYING);
    GstBus* Bus = gst_element_get_bus(Pipeline);
    GstMessage* Message = gst_bus_timed_pop_filtered(
        Bus, 30 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (Message == nullptr || GST_MESSAGE_TYPE(Message) == GST_MESSAGE_ERROR) Samples.clear();
    if (Message != nullptr) gst_message_unref(Message);
    gst_object_unref(Bus);
    gst_element_set_state(Pipeline, GST_STATE_NULL);
    gst_object_unref(Source);
    gst_object_unref(Sink);
    gst_object_unref(Pipeline);
    return Samples;
}

struct TFixture {
    const char* Name;
    int Channels;
};

const TFixture Fixtures[] = {
    {"mpeg1-44k-stereo.mp3", 2}, // LAME header: delay 576, padding 1404
    {"mpeg2-22k-mono.mp3", 1},   {"mpeg25-8k-mono.mp3", 1},
    {"play-3s.mp3", 1}, // no header frame: the decoder's whole output
    {"mpeg1-44k-vbr.mp3", 2},    {"mpeg1-44k-vbr-noheader.mp3", 2},
};

TEST(TimelineDecode, LengthIsTheDecodersSampleCount) {
    for (const TFixture& Fixture : Fixtures) {
        SCOPED_TRACE(Fixture.Name);
        TKeshMP3 Engine(CreateGstMediaPlayer("fakesink"), DataFile(Fixture.Name));
        ASSERT_TRUE(Engine.Info.Valid);
        const std::vector<int16_t> Samples = Decode(DataFile(Fixture.Name));
        ASSERT_FALSE(Samples.empty());
        EXPECT_EQ(static_cast<int64_t>(Samples.size()) / Fixture.Channels, Engine.Info.TotalSamples);
    }
}

// A position on the timeline is the player's position: what plays from a seek to 500 ms
// is the decoder's output from sample 500 ms * rate on.
TEST(TimelineDecode, PlayerPositionsAreTimelinePositions) {
    for (const TFixture& Fixture : Fixtures) {
        SCOPED_TRACE(Fixture.Name);
        TKeshMP3 Engine(CreateGstMediaPlayer("fakesink"), DataFile(Fixture.Name));
        const std::vector<int16_t> Whole = Decode(DataFile(Fixture.Name));
        const std::vector<int16_t> FromHalf = Decode(DataFile(Fixture.Name), 500);
        const size_t Offset = static_cast<size_t>(Engine.Info.SampleRate / 2 * Fixture.Channels);
        ASSERT_GT(FromHalf.size(), 1000u);
        ASSERT_GE(Whole.size(), Offset + 1000);
        EXPECT_TRUE(std::equal(FromHalf.begin(), FromHalf.begin() + 1000,
                               Whole.begin() + static_cast<std::ptrdiff_t>(Offset)));
    }
}

} // namespace
