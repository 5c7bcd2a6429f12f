#include "FileStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string OpenErrorText(const std::string& FileName, int ErrorNumber) {
    return "Cannot open file \"" + FullPath(FileName) + "\". " + std::strerror(ErrorNumber);
}

} // namespace

EFOpenError::EFOpenError(const std::string& FileName, int ErrorNumber)
    : std::runtime_error(OpenErrorText(FileName, ErrorNumber)) {}

std::string FullPath(const std::string& FileName) {
    std::error_code Error;
    const std::filesystem::path Absolute = std::filesystem::absolute(FileName, Error);
    if (Error) return FileName;
    return Absolute.lexically_normal().string();
}

TSourceFile::TSourceFile(const std::string& FileName) {
    // Non-blocking, so that naming a FIFO cannot hang the open; it is refused below.
    FileHandle = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (FileHandle < 0) throw EFOpenError(FileName, errno);
    struct stat Status {};
    int Refusal = 0;
    if (::fstat(FileHandle, &Status) != 0)
        Refusal = errno;
    else if (S_ISDIR(Status.st_mode))
        Refusal = EISDIR;
    else if (!S_ISREG(Status.st_mode))
        Refusal = ENODEV;
    if (Refusal != 0) {
        ::close(FileHandle);
        throw EFOpenError(FileName, Refusal);
    }
    FileSize = Status.st_size;
    FileDevice = Status.st_dev;
    FileInode = Status.st_ino;
    WindowCapacity = static_cast<size_t>(std::clamp<int64_t>(FileSize, 64, WindowBytes));
}

TSourceFile::~TSourceFile() {
    ::close(FileHandle);
}

void TSourceFile::Refill(int64_t Offset) {
    if (!Window) Window = std::make_unique_for_overwrite<uint8_t[]>(WindowCapacity);
    WindowStart = Offset;
    WindowFilled = 0;
    while (WindowFilled < WindowCapacity) {
        const ssize_t Got = ::pread(FileHandle, Window.get() + WindowFilled, WindowCapacity - WindowFilled,
                                    Offset + static_cast<int64_t>(WindowFilled));
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) {
            WindowFilled = 0;
            throw EReadError();
        }
        if (Got == 0) break;
        WindowFilled += static_cast<size_t>(Got);
    }
}

size_t TSourceFile::ViewAvailable(int64_t Offset, const uint8_t*& Bytes) {
    if (Offset < 0 || Offset >= FileSize) return 0;
    if (Offset < WindowStart || Offset >= WindowStart + static_cast<int64_t>(WindowFilled)) Refill(Offset);
    const size_t Skip = static_cast<size_t>(Offset - WindowStart);
    if (Skip >= WindowFilled) return 0;
    Bytes = Window.get() + Skip;
    return WindowFilled - Skip;
}

size_t TSourceFile::ReadAt(int64_t Offset, void* Dest, size_t Count) {
    size_t Done = 0;
    while (Done < Count) {
        const uint8_t* Bytes = nullptr;
        const size_t Available = ViewAvailable(Offset + static_cast<int64_t>(Done), Bytes);
        if (Available == 0) break;
        const size_t Take = std::min(Available, Count - Done);
        std::memcpy(static_cast<uint8_t*>(Dest) + Done, Bytes, Take);
        Done += Take;
    }
    return Done;
}

bool TOutputFile::Create(const std::string& FileName) {
    // Non-blocking, so that a FIFO as the output gives a write error instead of a hang.
    FileHandle = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    return FileHandle >= 0;
}

TOutputFile::~TOutputFile() {
    if (FileHandle < 0) return;
    // Leaving early (an error): keep what was copied so far, as far as that still works.
    try {
        Flush();
    } catch (const std::exception&) {
    }
    ::close(FileHandle);
}

void TOutputFile::AppendFrom(const TSourceFile& Source, int64_t Offset, int64_t Count) {
    if (Count <= 0) return;
    if (RunBytes > 0 && RunSource == Source.Fd() && RunOffset + RunBytes == Offset) {
        RunBytes += Count;
        return;
    }
    FlushRun();
    RunSource = Source.Fd();
    RunOffset = Offset;
    RunBytes = Count;
}

void TOutputFile::Flush() {
    FlushRun();
}

void TOutputFile::FlushRun() {
    while (RunBytes > 0) {
        if (UseCopyRange) {
            loff_t In = RunOffset;
            loff_t Out = WrittenBytes;
            const ssize_t Moved =
                ::copy_file_range(RunSource, &In, FileHandle, &Out, static_cast<size_t>(RunBytes), 0);
            if (Moved > 0) {
                RunOffset += Moved;
                RunBytes -= Moved;
                WrittenBytes += Moved;
                continue;
            }
            if (Moved < 0 && errno == EINTR) continue;
            // Not possible here (EXDEV, ENOSYS, a device...), or the source ended early:
            // the plain path below does the rest and tells a read from a write failure.
            UseCopyRange = false;
        }
        if (Buffer.empty()) Buffer.resize(BufferBytes);
        const size_t Want =
            static_cast<size_t>(std::min<int64_t>(RunBytes, static_cast<int64_t>(Buffer.size())));
        const ssize_t Got = ::pread(RunSource, Buffer.data(), Want, RunOffset);
        if (Got < 0 && errno == EINTR) continue;
        if (Got <= 0) {
            RunBytes = 0; // the rest cannot be read; drop it so that a later flush does not retry
            throw EReadError();
        }
        WriteAll(WrittenBytes, Buffer.data(), static_cast<size_t>(Got));
        RunOffset += Got;
        RunBytes -= Got;
        WrittenBytes += Got;
    }
}

void TOutputFile::WriteAll(int64_t Offset, const uint8_t* Bytes, size_t Count) {
    while (Count > 0) {
        const ssize_t Put = ::pwrite(FileHandle, Bytes, Count, Offset);
        if (Put < 0 && errno == EINTR) continue;
        if (Put <= 0) {
            RunBytes = 0; // nothing more can be written; a later flush must not retry
            throw EWriteError();
        }
        Bytes += Put;
        Count -= static_cast<size_t>(Put);
        Offset += Put;
    }
}

size_t TOutputFile::ReadAt(int64_t Offset, void* Dest, size_t Count) {
    size_t Done = 0;
    while (Done < Count) {
        const ssize_t Got = ::pread(FileHandle, static_cast<uint8_t*>(Dest) + Done, Count - Done,
                                    Offset + static_cast<int64_t>(Done));
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) throw EReadError();
        if (Got == 0) break;
        Done += static_cast<size_t>(Got);
    }
    return Done;
}

void TOutputFile::WriteAt(int64_t Offset, const void* Source, size_t Count) {
    WriteAll(Offset, static_cast<const uint8_t*>(Source), Count);
    WrittenBytes = std::max(WrittenBytes, Offset + static_cast<int64_t>(Count));
}

void TOutputFile::Close() {
    Flush();
    const int Handle = FileHandle;
    FileHandle = -1;
    if (::close(Handle) != 0) throw EWriteError();
}
