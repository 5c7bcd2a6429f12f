// Feeds arbitrary bytes to LoadFile and SaveSegment as a file on disk. The first two
// bytes also choose the start of the cut. Besides crashes, it checks that a save either
// writes exactly the bytes it counts plus the tag or, with no audio between the marks,
// nothing; and that the cut analysed in turn is audio, a sample-exact Layer III cut with
// a header frame whose counts hold and give the length the save reported. The fuzz build reads sources
// through a small window (see engine/CMakeLists.txt), so that inputs of a few kilobytes already make the
// walker refill it at every kind of place.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "FileStreams.h"
#include "Mp3Analysis.h"
#include "Mp3Header.h"

namespace {

// A private folder for the input and output files, removed when the fuzzer exits.
// Set TMPDIR to a tmpfs (/dev/shm): replacing files on ext4 forces a flush each time.
struct TFolder {
    std::string Name;
    TFolder() {
        std::string Template = (std::filesystem::temp_directory_path() / "clipvane-fuzz-XXXXXX").string();
        if (mkdtemp(Template.data()) == nullptr) std::abort();
        Name = Template;
    }
    ~TFolder() {
        std::error_code Ignored;
        std::filesystem::remove_all(Name, Ignored);
    }
};

const std::string& Folder() {
    static const TFolder Instance;
    return Instance.Name;
}

void WriteInput(const std::string& FileName, const uint8_t* Data, size_t Size) {
    std::FILE* File = std::fopen(FileName.c_str(), "wb");
    if (File == nullptr) std::abort();
    if (Size > 0 && std::fwrite(Data, 1, Size, File) != Size) std::abort();
    std::fclose(File);
}

// SampleExact: the source is Layer III with a bitrate in its headers, so the cut is
// sample-exact and leads with a header frame of its own (after the ID3v2 tag it keeps).
void CheckCut(TMp3Analysis& Engine, int32_t StartMs, int32_t EndMs, const TID3v1Tag& Tag,
              const std::string& Out, bool SampleExact) {
    int64_t TotalBytes = -1;
    int64_t TotalMs = -1;
    // A frame cut short is left out, so no error may come from a file that is all there;
    // a valid source saves unless no audio lies between the marks, and then writes nothing.
    if (!Engine.SaveSegment(StartMs, EndMs, Out, Tag, TotalBytes, TotalMs)) {
        if (Engine.Info.Valid && Engine.LastSaveFailure() != TSaveFailure::NothingToWrite) std::abort();
        if (std::filesystem::exists(Out)) std::abort();
        return;
    }
    const TMp3DataInfo& Info = Engine.Info;
    if (Info.AudioStart < 0 || Info.AudioEnd > Info.FileSize || Info.AudioStart > Info.AudioEnd) std::abort();
    if (TotalBytes <= 0 || TotalMs < 0 || Info.TotalSamples < 0) std::abort();
    // The frames, the source's ID3v2 tag before them when it is kept, the ID3v1 tag after.
    const auto OutBytes = static_cast<int64_t>(std::filesystem::file_size(Out));
    const bool Tagged = Tag.Header[0] == 'T';
    uint8_t Head[10] = {};
    if (std::FILE* File = std::fopen(Out.c_str(), "rb")) {
        if (std::fread(Head, 1, sizeof Head, File) < sizeof Head) std::fill(Head, Head + sizeof Head, 0);
        std::fclose(File);
    }
    if (OutBytes != ID3v2TagBytes(Head) + TotalBytes + (Tagged ? 128 : 0)) std::abort();

    // A sample-exact Layer III cut, analysed in turn: a header frame whose counts hold
    // and give the length the save reported, as long as the analysis finds its audio
    // ending where its frames do (audio bytes at the end may read as a tag footer).
    // A free-format cut is left out: a free-format frame alone is no stream.
    if (SampleExact) {
        TMp3Analysis Reopened;
        Reopened.LoadFile(Out);
        if (!Reopened.Info.Valid) std::abort();
        if (Reopened.Info.AudioEnd == OutBytes - (Tagged ? 128 : 0) &&
            (!Reopened.Info.LameHeader || Reopened.Info.Length != TotalMs))
            std::abort();
    }
    std::filesystem::remove(Out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string In = Folder() + "/in.mp3";
    const std::string Out = Folder() + "/out.mp3";
    WriteInput(In, Data, Size);

    TMp3Analysis Engine;
    Engine.LoadFile(In);

    TID3v1Tag Tag{};
    Tag.Header[0] = 'T';
    Tag.Header[1] = 'A';
    Tag.Header[2] = 'G';
    Tag.Track = 3;
    Tag.Genre = 7;
    const TMp3DataInfo& Info = Engine.Info;
    const bool SampleExact = Info.Valid && Info.Layer == 3 &&
                             static_cast<size_t>(Info.AudioStart) + 2 < Size &&
                             (Data[Info.AudioStart + 2] >> 4) != 0;
    const int32_t StartMs = Size >= 2 ? (Data[0] << 8 | Data[1]) % 500 : 0;
    CheckCut(Engine, StartMs, INT32_MAX, Tag, Out, SampleExact);
    CheckCut(Engine, 0, StartMs, TID3v1Tag{}, Out, SampleExact);
    return 0;
}
