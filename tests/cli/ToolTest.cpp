// clipvane-cut run as a process on the committed MP3 files: what info reports, cuts
// equal to the engine's own, refusals with their exit statuses, and no file left behind
// by a failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <sys/stat.h>

#include "ID3v1Tag.h"
#include "Mp3Analysis.h"
#include "ToolRunner.h"

namespace {

// Checks clipvane-cut as a process run on the committed MP3 files. Each CutTool test runs the tool
// in its own temporary folder, removed afterwards, and Copy puts a committed file there. EngineCut
// saves the same selection through TMp3Analysis::SaveSegment, so the tool's output can be compared
// byte for byte with the engine's. JsonField pulls one field's raw text out of an info --json
// line, so a table of expected facts can be checked per file. Further tests cover refusals and
// their exit statuses, empty selections, info on several files, format changes, --force, and
// writes cut short by a file-size limit.
class CutTool : public testing::Test {
protected:
    CutTool() : Folder(MakeTemporaryFolder()) {}
    ~CutTool() override { std::filesystem::remove_all(Folder); }

    std::string Path(const std::string& Name) const { return Folder + "/" + Name; }

    // A copy of a committed file in the test's folder.
    std::string Copy(const std::string& Name) const {
        // copy_file with default options throws if the copy already exists, so each name can be
        // copied once per test.
        std::filesystem::copy_file(DataFile(Name), Path(Name));
        return Path(Name);
    }

    // The engine's own cut of Source, as the window's Save makes it.
    std::string EngineCut(const std::string& Source, int32_t StartMs, int32_t EndMs,
                          const TID3v1Tag& Tag) const {
        TMp3Analysis Engine(Source);
        int64_t TotalBytes = 0;
        int64_t TotalMs = 0;
        // EXPECT is used rather than ASSERT because gtest's ASSERT needs a function returning
        // void. The byte and time totals written back are not used.
        EXPECT_TRUE(Engine.SaveSegment(StartMs, EndMs, Path("engine.mp3"), Tag, TotalBytes, TotalMs));
        std::string Bytes = ReadWholeFile(Path("engine.mp3"));
        // The engine's file is removed so it never shows up in a folder listing or blocks a later
        // cut.
        std::filesystem::remove(Path("engine.mp3"));
        return Bytes;
    }

    std::string Folder;
};

// The value of one field of a one-line JSON object: the text from after "name": to the
// next comma or brace outside quotes (strings keep their quotes).
std::string JsonField(const std::string& Json, const std::string& Name) {
    // The key includes its quotes and colon, so a name that is only the start of another key does
    // not match. When a name occurs twice, the first occurrence wins.
    const std::string Key = "\"" + Name + "\":";
    const size_t At = Json.find(Key);
    // "<missing>" equals no expected value, so the check fails and shows it.
    if (At == std::string::npos) return "<missing>";
    size_t End = At + Key.size();
    bool Quoted = false;
    int Depth = 0;
    for (; End < Json.size(); ++End) {
        const char Character = Json[End];
        if (Quoted) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (Character == '\\')
                ++End;
            else if (Character == '"')
                Quoted = false;
        } else if (Character == '"') {
            Quoted = true;
        } else if (Character == '{') {
            // Depth counts open braces so that commas inside a nested object do not end the value.
            // For "b":{"c":2,"d":3}}, the inner comma passes at depth 1 and the first closing
            // brace drops Depth to 0. The outer brace then ends the value, giving {"c":2,"d":3}.
            ++Depth;
        } else if ((Character == ',' || Character == '}') && Depth == 0) {
            break;
        } else if (Character == '}') {
            --Depth;
        }
    }
    // If no delimiter follows, the value runs to the end of the line.
    return Json.substr(At + Key.size(), End - At - Key.size());
}

TEST_F(CutTool, InfoJsonPrintsOneObjectPerFileWithTheFilesFacts) {
    const std::vector<std::string> Names = {"mpeg1-44k-stereo-id3v1.mp3", "mpeg2-22k-mono.mp3",
                                            "mpeg25-8k-mono.mp3", "play-3s.mp3", "mpeg1-44k-vbr.mp3"};
    std::vector<std::string> Arguments = {"info", "--json"};
    for (const std::string& Name : Names)
        Arguments.push_back(DataFile(Name));
    const TToolResult Result = RunTool(Arguments, Folder);
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");

    std::vector<std::string> Lines;
    // Each line must end with a line break; an unterminated last line fails the test rather than
    // being kept.
    for (size_t Start = 0; Start < Result.Out.size();) {
        const size_t End = Result.Out.find('\n', Start);
        ASSERT_NE(End, std::string::npos) << "the last line ends without a line break";
        Lines.push_back(Result.Out.substr(Start, End - Start));
        Start = End + 1;
    }
    // The tool writes one JSON object per file, in argument order.
    ASSERT_EQ(Lines.size(), Names.size());

    struct TFact {
        size_t Line;
        const char* Field;
        std::string Value;
    };
    // Worked for the first file: 40 frames x 1152 = 46080 samples; less 576 of delay and 1404 of
    // padding, that leaves 44100, one second at 44100 Hz. Its audio ends 128 bytes before the
    // file's 8695, where the ID3v1 tag sits. The fourth file has no header frame, so all 116 x
    // 1152 = 133632 samples count. Expected strings carry their quotes because JsonField returns
    // raw text.
    const std::vector<TFact> Facts = {
        {0, "file", "\"" + DataFile(Names[0]) + "\""},
        {0, "size_bytes", "8695"},
        {0, "mpeg_version", "\"1\""},
        {0, "layer", "3"},
        {0, "channel_mode", "\"stereo\""},
        {0, "sample_rate_hz", "44100"},
        {0, "bitrate_kbps", "64"},
        {0, "xing_header", "true"},
        {0, "audio_frames", "40"},
        {0, "samples_per_frame", "1152"},
        {0, "total_samples", "44100"}, // the header's count less delay and padding: 1 s
        {0, "length_ms", "1000"},
        {0, "lame_header", "true"},
        {0, "encoder_delay", "576"},
        {0, "encoder_padding", "1404"},
        {0, "audio_end", "8567"}, // the ID3v1 tag is not audio
        {0, "id3v2_bytes", "0"},
        {0, "ape_bytes", "0"},
        {0, "id3v1",
         R"({"title":"Chirp","artist":"Clipvane Tests","album":"Fixtures","year":"2026",)"
         R"("comment":"Generated chirp","track":7,"genre":13,"genre_name":"Pop"})"},
        {1, "size_bytes", "8776"},
        {1, "mpeg_version", "\"2\""},
        {1, "channel_mode", "\"mono\""},
        {1, "sample_rate_hz", "22050"},
        {1, "id3v1", "null"},
        {1, "samples_per_frame", "576"},
        {1, "audio_frames", "41"},
        {1, "total_samples", "22050"},
        {2, "mpeg_version", "\"2.5\""},
        {2, "sample_rate_hz", "8000"},
        {2, "bitrate_kbps", "24"},
        {2, "audio_frames", "16"},
        {2, "length_ms", "1000"},
        {3, "size_bytes", "18181"},
        {3, "bitrate_kbps", "48"},
        {3, "xing_header", "false"},
        {3, "variable_bitrate", "false"},
        {3, "lame_header", "false"}, // no header frame: the frames walked, every sample counted
        {3, "audio_frames", "116"},
        {3, "total_samples", "133632"},
        {3, "length_ms", "3031"},
        {4, "channel_mode", "\"joint stereo\""},
        {4, "bitrate_kbps", "224"}, // the first audio frame's, not the header frame's 128
        {4, "variable_bitrate", "true"},
        {4, "average_bitrate_kbps", "59"},
        {4, "length_ms", "1000"},
    };
    for (const TFact& Fact : Facts) {
        SCOPED_TRACE(Names[Fact.Line] + " " + Fact.Field);
        EXPECT_EQ(JsonField(Lines[Fact.Line], Fact.Field), Fact.Value);
    }
}

TEST_F(CutTool, CutWritesTheEnginesOwnBytes) {
    const std::string Source = DataFile("play-3s.mp3");
    // These are the texts the last case's --title, --track, --comment and --genre options give,
    // built into the ID3v1 tag the engine is expected to write.
    TTagTexts Texts;
    Texts.Title = U"Intro";
    Texts.Track = U"12";
    Texts.Comment = U"a comment longer than twenty-eight bytes";
    Texts.GenreIndex = 13;
    struct TCase {
        std::vector<std::string> Options;
        int32_t StartMs, EndMs;
        TID3v1Tag Tag;
    };
    // INT32_MAX reaches the engine wherever the cut runs to the end, whether --to is absent or is
    // "end". "1:02" is 62000 ms and "00:00:01.250" is 1250 ms. The option "pop" must select the
    // same genre 13 that the expected tag uses.
    const TCase Cases[] = {
        {{}, 0, INT32_MAX, TID3v1Tag{}},
        {{"--from", "0.5", "--to", "1:02"}, 500, 62000, TID3v1Tag{}},
        {{"--from", "00:00:01.250", "--to", "end"}, 1250, INT32_MAX, TID3v1Tag{}},
        {{"--to", "2", "--title", "Intro", "--track", "12", "--comment",
          "a comment longer than twenty-eight bytes", "--genre", "pop"},
         0,
         2000,
         BuildID3v1Tag(Texts, 1252)},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::PrintToString(Case.Options));
        std::vector<std::string> Arguments = {"cut", Source, "-o", "out.mp3"};
        Arguments.insert(Arguments.end(), Case.Options.begin(), Case.Options.end());
        const TToolResult Result = RunTool(Arguments, Folder);
        ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
        // Standard output names the written file on one line.
        EXPECT_EQ(Result.Out, "out.mp3\n");
        EXPECT_EQ(ReadWholeFile(Path("out.mp3")), EngineCut(Source, Case.StartMs, Case.EndMs, Case.Tag));
        // Removed so the next case does not meet the refusal for an existing output.
        std::filesystem::remove(Path("out.mp3"));
    }
}

TEST_F(CutTool, CopyTagTakesTheSourcesTagAndNumberTracksNumbersThePieces) {
    const std::string Source = DataFile("mpeg1-44k-stereo-id3v1.mp3");
    TMp3Analysis Engine(Source);
    // --copy-tag must reproduce exactly the engine's cut carrying the source's own ID3v1 tag.
    ASSERT_EQ(RunTool({"cut", Source, "--copy-tag", "-o", "copy.mp3"}, Folder).ExitStatus, 0);
    EXPECT_EQ(ReadWholeFile(Path("copy.mp3")), EngineCut(Source, 0, INT32_MAX, Engine.Info.Tag));

    // Splitting at 0.5 s makes two pieces, named 1.mp3 and 2.mp3, since two pieces need one digit.
    ASSERT_EQ(
        RunTool({"split", Source, "--at", "0.5", "--copy-tag", "--number-tracks", "-o", "%n.mp3"}, Folder)
            .ExitStatus,
        0);
    for (const int Number : {1, 2}) {
        const TMp3Analysis Piece(Path(std::to_string(Number) + ".mp3"));
        // Track becomes the piece number, while the other fields are copied from the source.
        EXPECT_EQ(Piece.Info.Tag.Track, Number);
        EXPECT_STREQ(Piece.Info.Tag.Title, "Chirp");
        EXPECT_STREQ(Piece.Info.Tag.Artist, "Clipvane Tests");
        EXPECT_EQ(Piece.Info.Tag.Genre, 13);
    }
}

TEST_F(CutTool, RefusalsAndExitStatuses) {
    // A copy, so the final check can show the source was never changed, even when it was named as
    // the output.
    const std::string Source = Copy("play-3s.mp3");
    WriteWholeFile(Path("existing.mp3"), "keep me");
    WriteWholeFile(Path("text.txt"), "no frames in here at all");
    std::filesystem::create_directory(Path("folder"));
    // A named pipe, which the tool must refuse as an output even with --force, and which must
    // still be a pipe afterwards.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    struct TCase {
        std::vector<std::string> Arguments;
        int ExitStatus;
        std::string Named; // the stderr line holds this
        // Lines is 1 by default; the last case fails for two pieces and so prints two lines.
        size_t Lines = 1;  // one line per failing file
    };
    // Status 0 is help and version, 2 is a usage error, and 1 is a problem with a file. The two
    // identical split cases depend on their order: the first writes existing1.mp3 and
    // existing2.mp3, so the second finds both taken and reports each.
    const TCase Cases[] = {
        {{"--help"}, 0, ""},
        {{"cut", "--help"}, 0, ""},
        {{"--version"}, 0, ""},
        {{"--version", "x"}, 2, "\"x\""},
        {{}, 2, "no command"},
        {{"chop", Source}, 2, "chop"},
        {{"info"}, 2, "no input file"},
        {{"info", "--frob", Source}, 2, "--frob"},
        {{"cut", Source, "--from", "1:75", "-o", "a.mp3"}, 2, "1:75"},
        {{"cut", Source, "--from", "end", "-o", "a.mp3"}, 2, "\"end\""},
        {{"cut", Source, "--from", "2", "--to", "1", "-o", "a.mp3"}, 2, "--to"},
        {{"cut", Source, "--to"}, 2, "--to needs a value"},
        {{"cut", Source}, 2, "-o"},
        {{"cut", Source, Source, "-o", "a.mp3"}, 2, "names one file for 2 input files"},
        {{"cut", Source, "--genre", "Polka Dot", "-o", "a.mp3"}, 2, "Polka Dot"},
        {{"split", Source, "-o", "%n.mp3"}, 2, "--at"},
        {{"split", Source, "--at", "2,1", "-o", "%n.mp3"}, 2, "rise"},
        {{"split", Source, "--at", "1,x", "-o", "%n.mp3"}, 2, "\"x\""},
        {{"split", Source, "--at", "1", "-o", "same.mp3"}, 2, "%n"},
        {{"info", Path("missing.mp3")}, 1, Path("missing.mp3")},
        {{"info", Path("folder")}, 1, Path("folder")},
        {{"info", Path("text.txt")}, 1, Path("text.txt")},
        {{"cut", Path("text.txt"), "-o", "a.mp3"}, 1, Path("text.txt")},
        {{"cut", Source, "-o", Source}, 1, "source"},
        {{"cut", Source, "-o", Source, "--force"}, 1, "source"},
        {{"cut", Source, "-o", "existing.mp3"}, 1, "existing.mp3"},
        {{"cut", Source, "-o", "folder", "--force"}, 1, "folder"},
        {{"cut", Source, "-o", "pipe", "--force"}, 1, "not a regular file"}, // never replaced
        {{"cut", Source, "-o", "no/such/folder/a.mp3"}, 1, "no/such/folder"},
        {{"split", Source, "--at", "1", "-o", "existing%n.mp3"}, 0, ""},
        {{"split", Source, "--at", "1", "-o", "existing%n.mp3"}, 1, "existing1.mp3", 2},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::PrintToString(Case.Arguments));
        const TToolResult Result = RunTool(Case.Arguments, Folder);
        EXPECT_EQ(Result.ExitStatus, Case.ExitStatus);
        // A success is only checked for an empty stderr.
        if (Case.ExitStatus == 0) {
            EXPECT_EQ(Result.Err, "");
            continue;
        }
        // A failure writes nothing to standard output.
        EXPECT_EQ(Result.Out, "");
        // One line per failure, naming what is wrong.
        ASSERT_FALSE(Result.Err.empty());
        EXPECT_EQ(Result.Err.back(), '\n');
        EXPECT_EQ(static_cast<size_t>(std::count(Result.Err.begin(), Result.Err.end(), '\n')), Case.Lines)
            << Result.Err;
        EXPECT_TRUE(Result.Err.starts_with("clipvane-cut: ")) << Result.Err;
        EXPECT_NE(Result.Err.find(Case.Named), std::string::npos) << Result.Err;
        // No refused cut may leave its a.mp3 output behind.
        EXPECT_FALSE(std::filesystem::exists(Path("a.mp3")));
    }
    // The file refused as an output keeps its old bytes.
    EXPECT_EQ(ReadWholeFile(Path("existing.mp3")), "keep me");
    EXPECT_EQ(ReadWholeFile(Source), ReadWholeFile(DataFile("play-3s.mp3")));
    EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe")));
}

// Selections that hold no audio: one line, exit status 1, and no file, not even the tag.
TEST_F(CutTool, EmptySelectionsWriteNothing) {
    // Eight Layer II frames of 26.12 ms (their frames are taken whole), and the header
    // frame of a Layer III file alone.
    std::string Layer2;
    // Each frame is a four-byte header plus 413 filler bytes of value Frame + 1, so no two frames
    // are alike. At 26.12 ms a frame, seven frames end near 182.8 ms, so 0.190 s falls inside the
    // eighth and last.
    for (int Frame = 0; Frame < 8; ++Frame)
        Layer2 += std::string("\xFF\xFD\x80\x00", 4) + std::string(413, static_cast<char>(Frame + 1));
    WriteWholeFile(Path("layer2.mp3"), Layer2);
    WriteWholeFile(Path("header-only.mp3"), ReadWholeFile(DataFile("mpeg1-44k-stereo.mp3")).substr(0, 208));
    const std::vector<std::string> Cases[] = {
        {"cut", Path("layer2.mp3"), "--from", "0.190", "--title", "T", "-o", "a.mp3"},
        {"cut", Path("header-only.mp3"), "--title", "T", "-o", "a.mp3"},
    };
    for (const std::vector<std::string>& Arguments : Cases) {
        SCOPED_TRACE(testing::PrintToString(Arguments));
        const TToolResult Result = RunTool(Arguments, Folder);
        EXPECT_EQ(Result.ExitStatus, 1);
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(std::count(Result.Err.begin(), Result.Err.end(), '\n'), 1) << Result.Err;
        EXPECT_NE(Result.Err.find("nothing to write"), std::string::npos) << Result.Err;
        // Only the two inputs remain: no output, and not even a file holding just the tag.
        EXPECT_EQ(FolderListing(Folder), (std::vector<std::string>{"header-only.mp3", "layer2.mp3"}));
    }

    // The last piece of a split inside the last frame: the pieces before it are written.
    const TToolResult Split =
        RunTool({"split", Path("layer2.mp3"), "--at", "0.190", "-o", "piece%n.mp3"}, Folder);
    EXPECT_EQ(Split.ExitStatus, 1);
    // The first piece is still written and listed, though the run as a whole fails.
    EXPECT_EQ(Split.Out, "piece1.mp3\n");
    EXPECT_NE(Split.Err.find("piece2.mp3"), std::string::npos) << Split.Err;
    EXPECT_EQ(std::count(Split.Err.begin(), Split.Err.end(), '\n'), 1) << Split.Err;
    EXPECT_EQ(ReadWholeFile(Path("piece1.mp3")), Layer2);
    EXPECT_FALSE(std::filesystem::exists(Path("piece2.mp3")));
}

TEST_F(CutTool, InfoReportsEveryFileAndFailsOnlyForTheBadOnes) {
    const TToolResult Result = RunTool(
        {"info", "--json", DataFile("play-3s.mp3"), Path("missing.mp3"), DataFile("mpeg2-22k-mono.mp3")},
        Folder);
    // The missing file fails the run, but the readable files around it are still reported.
    EXPECT_EQ(Result.ExitStatus, 1);
    // Two output lines, one for each readable file.
    EXPECT_EQ(std::count(Result.Out.begin(), Result.Out.end(), '\n'), 2);
    EXPECT_NE(Result.Err.find("missing.mp3"), std::string::npos);
}

TEST_F(CutTool, InfoSaysWhereTheFormatChanges) {
    const TToolResult Text = RunTool({"info", DataFile("two-rates.mp3")}, Folder);
    EXPECT_EQ(Text.ExitStatus, 0);
    EXPECT_NE(Text.Out.find("Format change:  at 00:00:00.500"), std::string::npos) << Text.Out;
    EXPECT_NE(Text.Out.find("48000 Hz"), std::string::npos) << Text.Out;
    const TToolResult Json =
        RunTool({"info", "--json", DataFile("two-rates.mp3"), DataFile("play-3s.mp3")}, Folder);
    // ":5" matches the 500 ms change as a prefix, and the file without a change reports null.
    EXPECT_NE(Json.Out.find("\"format_change_ms\":5"), std::string::npos) << Json.Out;
    EXPECT_NE(Json.Out.find("\"format_change_ms\":null"), std::string::npos) << Json.Out;
}

TEST_F(CutTool, ForceReplacesAnExistingOutput) {
    WriteWholeFile(Path("out.mp3"), "old");
    const TToolResult Result =
        RunTool({"cut", DataFile("play-3s.mp3"), "--to", "1", "-o", "out.mp3", "--force"}, Folder);
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
    // The replaced file must equal the engine's cut of the first second, with nothing of "old"
    // left.
    EXPECT_EQ(ReadWholeFile(Path("out.mp3")), EngineCut(DataFile("play-3s.mp3"), 0, 1000, TID3v1Tag{}));
}

TEST_F(CutTool, AFailedWriteLeavesNothingBehindAndKeepsTheOldFile) {
    // A file-size limit smaller than the cut makes the write fail halfway, as a full disk would.
    const std::string Source = DataFile("play-3s.mp3");
    // kept.mp3 is part of Before, so every case must leave it unchanged.
    WriteWholeFile(Path("kept.mp3"), "the old contents");
    const std::vector<std::string> Before = FolderListing(Folder);
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Failing;
    };
    const TCase Cases[] = {
        {{"cut", Source, "-o", "new.mp3"}, "new.mp3"},
        {{"cut", Source, "-o", "kept.mp3", "--force"}, "kept.mp3"},
        {{"split", Source, "--at", "2.7", "-o", "piece%n.mp3"}, "piece1.mp3"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::PrintToString(Case.Arguments));
        // 4096 bytes caps every file the tool writes in these runs.
        const TToolResult Result = RunTool(Case.Arguments, Folder, 4096);
        EXPECT_EQ(Result.ExitStatus, 1);
        EXPECT_NE(Result.Err.find(Case.Failing), std::string::npos) << Result.Err;
        EXPECT_NE(Result.Err.find("writing failed"), std::string::npos) << Result.Err;
        EXPECT_EQ(Result.Err.find("piece2.mp3"), std::string::npos) << "the small last piece fits";
        std::vector<std::string> After = FolderListing(Folder);
        // piece2.mp3 may remain because it fits; apart from it, the folder must hold exactly what
        // it held before, with no partial or extra file.
        std::erase(After, "piece2.mp3");
        EXPECT_EQ(After, Before);
        EXPECT_EQ(ReadWholeFile(Path("kept.mp3")), "the old contents");
    }
}

} // namespace
