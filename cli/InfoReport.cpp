/*
 * Builds the two reports of the info command from an analysed file's TMp3DataInfo and its ID3v2
 * source. InfoText gives padded label lines and InfoJson gives a single JSON object. The caller
 * passes the channel mode in as a ready string, e.g. from ChannelModeOf. Both reports convert the
 * ID3v1 fields with CodePage. Every piece of text placed in the JSON goes through JsonString.
 * JsonString decodes UTF-8, escapes quotes, backslashes and control characters, and writes every
 * other code point back with AppendUtf8.
 */
#include "InfoReport.h"

#include <cstdio>
#include <cstring>

#include "AnsiText.h"
#include "TimeWords.h"

namespace {

std::string VersionText(double Version) {
    // Any version other than exactly 2.5 or 2.0 prints as "1".
    return Version == 2.5 ? "2.5" : Version == 2.0 ? "2" : "1";
}

std::string LayerText(int32_t Layer) {
    // Any layer other than 1 or 2 prints as "III".
    return Layer == 1 ? "I" : Layer == 2 ? "II" : "III";
}

std::string TagText(const char* Field, size_t Width, int CodePage) {
    return ID3v1FieldText(Field, Width, CodePage);
}

std::string GenreName(uint8_t Genre) {
    // A genre number past the end of the table gives an empty name.
    return Genre < Genres.size() ? Genres[Genre] : std::string();
}

bool HasTag(const TMp3DataInfo& Info) {
    // An ID3v1 tag is taken as present only when its size is exactly 128 bytes.
    return Info.ID3v1Size == 128;
}

// Writes one code point as one byte below 0x80, two below 0x800, three below 0x10000, else four.
// For example, U+00E9 gives 0xC3 0xA9: 0xC0 | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
void AppendUtf8(std::string& Out, char32_t Point) {
    if (Point < 0x80) {
        Out += static_cast<char>(Point);
    } else if (Point < 0x800) {
        Out += static_cast<char>(0xC0 | (Point >> 6));
        Out += static_cast<char>(0x80 | (Point & 0x3F));
    } else if (Point < 0x10000) {
        Out += static_cast<char>(0xE0 | (Point >> 12));
        Out += static_cast<char>(0x80 | ((Point >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Point & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Point >> 18));
        Out += static_cast<char>(0x80 | ((Point >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Point >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Point & 0x3F));
    }
}

std::string Bool(bool Value) {
    return Value ? "true" : "false";
}

} // namespace

std::string ChannelModeOf(const TMp3DataInfo& Info) {
    switch (Info.ChannelMode) {
    case TChannelMode::Stereo:
        return "stereo";
    case TChannelMode::JointStereo:
        return "joint stereo";
    case TChannelMode::DualChannel:
        return "dual channel";
    case TChannelMode::SingleChannel:
        return "mono";
    }
    // Reached only for a value outside the four named modes, which then reports as stereo.
    return "stereo";
}

std::string JsonString(const std::string& Text) {
    std::string Out = "\"";
    for (const char32_t Point : DecodeUtf8(Text)) {
        // Quote and backslash are the only characters escaped with a backslash alone.
        if (Point == U'"' || Point == U'\\') {
            Out += '\\';
            Out += static_cast<char>(Point);
        } else if (Point < 0x20 || Point == 0x7F) {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\u%04x", static_cast<unsigned>(Point));
            Out += Escape;
        } else {
            AppendUtf8(Out, Point);
        }
    }
    return Out + "\"";
}

std::string InfoText(const TMp3DataInfo& Info, const TID3v2Source& ID3v2, const std::string& ChannelMode,
                     int CodePage) {
    std::string Text = Info.FileName + "\n";
    // Each label follows two spaces and is padded to 16 columns, so the values line up. The
    // 24-byte buffer with snprintf holds at most 23 characters, cutting a longer label.
    const auto Line = [&Text](const char* Label, const std::string& Value) {
        char Padded[24];
        std::snprintf(Padded, sizeof Padded, "  %-16s", Label);
        Text += Padded + Value + "\n";
    };
    Line("Encoding:", "MPEG-" + VersionText(Info.Version) + " Layer " + LayerText(Info.Layer));
    Line("Channel mode:", ChannelMode);
    Line("Sample rate:", std::to_string(Info.SampleRate) + " Hz");
    std::string Bitrate = std::to_string(Info.Bitrate) + " kbit/s";
    // With a variable bitrate the first frame's bitrate stays in front, followed by the average.
    if (Info.VariableBitrate)
        Bitrate += " (first frame; variable, average " + std::to_string(Info.AverageBitrate) + " kbit/s)";
    Line("Bitrate:", Bitrate);
    Line("Audio frames:", std::to_string(Info.AudioFrames));
    Line("Length:", FormatTimeMs(Info.Length) + " (" + std::to_string(Info.Length) + " ms)");
    // A negative FormatChangeMs means no change of format, and then the line is left out.
    if (Info.FormatChangeMs >= 0)
        Line("Format change:", "at " + FormatTimeMs(Info.FormatChangeMs) + " to " +
                                   std::to_string(Info.FormatChangeSampleRate) +
                                   " Hz (files joined); only the audio before it can be cut");
    if (Info.LameHeader)
        Line("Encoder delay:", std::to_string(Info.EncoderDelay) + " samples, padding " +
                                   std::to_string(Info.EncoderPadding) + " samples");
    Line("File size:", std::to_string(Info.FileSize) + " bytes");
    // A size of 0 prints "none". The version and any problem are appended according to the source
    // alone, independent of that size.
    std::string TagLine = Info.ID3v2Size > 0 ? std::to_string(Info.ID3v2Size) + " bytes" : "none";
    if (ID3v2.Present()) TagLine += ", version 2." + std::to_string(ID3v2.MajorVersion());
    if (!ID3v2.Problem().empty()) TagLine += " (" + ID3v2.Problem() + ")";
    Line("ID3v2 tag:", TagLine);
    if (ID3v2.Present()) {
        const TID3v2Fields& Fields = ID3v2.Fields();
        // Empty ID3v2 fields are skipped. Their labels start with two spaces, so they sit indented
        // under the ID3v2 line.
        for (const auto& [Label, Value] : {std::pair{"  Title:", &Fields.Title},
                                           {"  Artist:", &Fields.Artist},
                                           {"  Album:", &Fields.Album},
                                           {"  Year:", &Fields.Year},
                                           {"  Comment:", &Fields.Comment},
                                           {"  Track:", &Fields.Track},
                                           {"  Genre:", &Fields.Genre}})
            if (!Value->empty()) Line(Label, *Value);
        if (ID3v2.HasPicture()) Line("  Picture:", "yes");
        int Number = 0;
        // Chapters are numbered from 1 in the order the source returns them. A title, when there
        // is one, follows two spaces.
        for (const TID3v2Chapter& Chapter : ID3v2.Chapters())
            Line(("  Chapter " + std::to_string(++Number) + ":").c_str(),
                 FormatTimeMs(Chapter.StartMs) + " - " + FormatTimeMs(Chapter.EndMs) +
                     (Chapter.Title.empty() ? "" : "  " + Chapter.Title));
    }
    Line("APE tag:", Info.APESize > 0 ? std::to_string(Info.APESize) + " bytes" : "none");
    // Without an ID3v1 tag the text ends with a "none" line, so the ID3v1 field lines appear only
    // when the tag exists.
    if (!HasTag(Info)) {
        Line("ID3v1 tag:", "none");
        return Text;
    }
    const TID3v1Tag& Tag = Info.Tag;
    Line("Title:", TagText(Tag.Title, sizeof Tag.Title, CodePage));
    Line("Artist:", TagText(Tag.Artist, sizeof Tag.Artist, CodePage));
    Line("Album:", TagText(Tag.Album, sizeof Tag.Album, CodePage));
    Line("Year:", TagText(Tag.Year, sizeof Tag.Year, CodePage));
    Line("Comment:", TagText(Tag.Comment, sizeof Tag.Comment, CodePage));
    // Track 0 prints "none".
    Line("Track:", Tag.Track > 0 ? std::to_string(Tag.Track) : "none");
    // Genre 255 prints "none". Any other number prints as is, with its name in parentheses only
    // when the table reaches it.
    Line("Genre:", Tag.Genre == 255
                       ? std::string("none")
                       : std::to_string(Tag.Genre) +
                             (Tag.Genre < Genres.size() ? " (" + GenreName(Tag.Genre) + ")" : ""));
    return Text;
}

std::string InfoJson(const TMp3DataInfo& Info, const TID3v2Source& ID3v2, const std::string& ChannelMode,
                     int CodePage) {
    std::string Json = "{";
    bool First = true;
    // Appends "name":value with a comma before every field but the first. Value must already be
    // JSON, which is why text goes through JsonString and numbers through Number.
    const auto Field = [&](const char* Name, const std::string& Value) {
        if (!First) Json += ",";
        First = false;
        Json += "\"";
        Json += Name;
        Json += "\":" + Value;
    };
    // All numbers are written as whole int64 values.
    const auto Number = [](int64_t Value) { return std::to_string(Value); };
    Field("file", JsonString(Info.FileName));
    Field("size_bytes", Number(Info.FileSize));
    Field("mpeg_version", JsonString(VersionText(Info.Version)));
    Field("layer", Number(Info.Layer));
    Field("channel_mode", JsonString(ChannelMode));
    Field("sample_rate_hz", Number(Info.SampleRate));
    Field("bitrate_kbps", Number(Info.Bitrate));
    Field("variable_bitrate", Bool(Info.VariableBitrate));
    Field("average_bitrate_kbps", Number(Info.AverageBitrate));
    Field("audio_frames", Number(Info.AudioFrames));
    Field("samples_per_frame", Number(Info.SamplesPerFrame));
    Field("total_samples", Number(Info.TotalSamples));
    Field("length_ms", Number(Info.Length));
    // Unlike the text report, the JSON keeps every key. An absent fact such as a format change is
    // null, and the LAME fields are written even without a LAME header.
    Field("format_change_ms", Info.FormatChangeMs >= 0 ? Number(Info.FormatChangeMs) : "null");
    Field("lame_header", Bool(Info.LameHeader));
    Field("encoder_delay", Number(Info.EncoderDelay));
    Field("encoder_padding", Number(Info.EncoderPadding));
    Field("xing_header", Bool(Info.Xing));
    Field("audio_start", Number(Info.AudioStart));
    Field("audio_end", Number(Info.AudioEnd));
    Field("id3v2_bytes", Number(Info.ID3v2Size));
    // The id3v2 object appears only when the source reports a tag; id3v2_bytes above is written
    // either way.
    if (!ID3v2.Present()) {
        Field("id3v2", "null");
    } else {
        const TID3v2Fields& Fields = ID3v2.Fields();
        std::string TagJson = "{\"version\":" + JsonString("2." + std::to_string(ID3v2.MajorVersion()));
        TagJson += ",\"title\":" + JsonString(Fields.Title);
        TagJson += ",\"artist\":" + JsonString(Fields.Artist);
        TagJson += ",\"album\":" + JsonString(Fields.Album);
        TagJson += ",\"year\":" + JsonString(Fields.Year);
        TagJson += ",\"comment\":" + JsonString(Fields.Comment);
        TagJson += ",\"track\":" + JsonString(Fields.Track);
        TagJson += ",\"genre\":" + JsonString(Fields.Genre);
        TagJson += ",\"has_picture\":" + Bool(ID3v2.HasPicture());
        // The chapters array keeps its own first-element flag, so its commas are independent of
        // the outer Field calls.
        TagJson += ",\"chapters\":[";
        bool FirstChapter = true;
        for (const TID3v2Chapter& Chapter : ID3v2.Chapters()) {
            if (!FirstChapter) TagJson += ",";
            FirstChapter = false;
            TagJson += "{\"start_ms\":" + Number(Chapter.StartMs) + ",\"end_ms\":" + Number(Chapter.EndMs) +
                       ",\"title\":" + JsonString(Chapter.Title) + "}";
        }
        // Closes the chapters array and then the tag object.
        Field("id3v2", TagJson + "]}");
    }
    Field("id3v2_problem", ID3v2.Problem().empty() ? "null" : JsonString(ID3v2.Problem()));
    Field("ape_bytes", Number(Info.APESize));
    if (!HasTag(Info)) {
        Field("id3v1", "null");
    } else {
        const TID3v1Tag& Tag = Info.Tag;
        std::string TagJson = "{\"title\":" + JsonString(TagText(Tag.Title, sizeof Tag.Title, CodePage));
        TagJson += ",\"artist\":" + JsonString(TagText(Tag.Artist, sizeof Tag.Artist, CodePage));
        TagJson += ",\"album\":" + JsonString(TagText(Tag.Album, sizeof Tag.Album, CodePage));
        TagJson += ",\"year\":" + JsonString(TagText(Tag.Year, sizeof Tag.Year, CodePage));
        TagJson += ",\"comment\":" + JsonString(TagText(Tag.Comment, sizeof Tag.Comment, CodePage));
        // Here track and genre are raw numbers, so 0 and 255 stay as they are instead of becoming
        // "none".
        TagJson += ",\"track\":" + Number(Tag.Track);
        TagJson += ",\"genre\":" + Number(Tag.Genre);
        TagJson +=
            ",\"genre_name\":" + (Tag.Genre < Genres.size() ? JsonString(GenreName(Tag.Genre)) : "null");
        Field("id3v1", TagJson + "}");
    }
    return Json + "}";
}
