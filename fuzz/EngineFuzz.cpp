// Feeds arbitrary bytes to LoadFile and SaveSegment as a file on disk. The first two
// bytes also choose the start of the cut. Besides crashes, it checks that the output
// holds exactly the frames counted plus the tag. The fuzz build reads sources through a
// small window (see engine/CMakeLists.txt), so that inputs of a few kilobytes already
// make the walker refill it at every kind of place.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "FileStreams.h"
#include "Mp3Analysis.h"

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

void CheckCut(TMp3Analysis& Engine, int32_t StartMs, int32_t EndMs, const TID3v1Tag& Tag,
              const std::string& Out) {
    int64_t TotalBytes = -1;
    int64_t TotalMs = -1;
    // A frame cut short is left out, so no error may come from a file that is all there.
    if (!Engine.SaveSegment(StartMs, EndMs, Out, Tag, TotalBytes, TotalMs)) {
        if (Engine.Info.Valid) std::abort(); // the source is there and the output can be created
        return;
    }
    const auto OutBytes = static_cast<int64_t>(std::filesystem::file_size(Out));
    const bool Tagged = Tag.Header[0] == 'T';
    if (OutBytes != TotalBytes + (Tagged ? 128 : 0)) std::abort();
    // Only bytes of the audio are copied, and the timeline holds them.
    const TMp3DataInfo& Info = Engine.Info;
    if (TotalBytes > Info.AudioEnd - Info.AudioStart || TotalMs < 0 || Info.TotalSamples < 0) std::abort();
    if (Info.AudioStart < 0 || Info.AudioEnd > Info.FileSize || Info.AudioStart > Info.AudioEnd) std::abort();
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
    const int32_t StartMs = Size >= 2 ? (Data[0] << 8 | Data[1]) % 500 : 0;
    CheckCut(Engine, StartMs, INT32_MAX, Tag, Out);
    CheckCut(Engine, 0, StartMs, TID3v1Tag{}, Out);
    return 0;
}
