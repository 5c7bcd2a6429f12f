#include "FileStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string OpenErrorText(const std::string& FileName, const std::string& Reason) {
    return "Cannot open file \"" + FullPath(FileName) + "\". " + Reason;
}

const char* const NotRegularFile = "Not a regular file";

// See TOutputFile::SetWriteLimitForTests.
int64_t OutputWriteLimit = -1;

} // namespace

EFOpenError::EFOpenError(const std::string& FileName, int ErrorNumber)
    : std::runtime_error(OpenErrorText(FileName, std::strerror(ErrorNumber))) {}

EFOpenError::EFOpenError(const std::string& FileName, const std::string& Reason)
    : std::runtime_error(OpenErrorText(FileName, Reason)) {}

std::string FullPath(const std::string& FileName) {
    std::error_code Error;
    const std::filesystem::path Absolute = std::filesystem::absolute(FileName, Error);
    if (Error) return FileName;
    return Absolute.lexically_normal().string();
}

TSourceFile::TSourceFile(const std::string& FileName) {
    // A socket cannot be opened at all; it is named for what it is, not by open's error.
    struct stat Status {};
    if (::stat(FileName.c_str(), &Status) == 0 && S_ISSOCK(Status.st_mode))
        throw EFOpenError(FileName, NotRegularFile);
    // Non-blocking, so that naming a FIFO cannot hang the open; it is refused below.
    FileHandle = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (FileHandle < 0) throw EFOpenError(FileName, errno);
    if (::fstat(FileHandle, &Status) != 0) {
        const int Error = errno;
        ::close(FileHandle);
        throw EFOpenError(FileName, Error);
    }
    if (!S_ISREG(Status.st_mode)) {
        ::close(FileHandle);
        if (S_ISDIR(Status.st_mode)) throw EFOpenError(FileName, EISDIR);
        throw EFOpenError(FileName, NotRegularFile);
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

size_t TSourceFile::ReadAcrossWindows(int64_t Offset, void* Dest, size_t Count) {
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
    if (FileName.empty()) return false;
    std::filesystem::path Final(FileName);
    std::error_code Error;
    // Through a link to the file it names, so that the link stays a link.
    if (std::filesystem::is_symlink(Final, Error)) {
        Final = std::filesystem::weakly_canonical(Final, Error);
        if (Error) return false;
    }
    struct stat Existing {};
    const bool Exists = ::stat(Final.c_str(), &Existing) == 0;
    // Not a file, or one we may not write: it is not replaced either.
    if (Exists && (!S_ISREG(Existing.st_mode) || ::access(Final.c_str(), W_OK) != 0)) return false;
    if (!Final.has_filename()) return false;
    const std::filesystem::path Folder = Final.has_parent_path() ? Final.parent_path() : ".";

    static unsigned Counter = 0;
    for (int Attempt = 0; Attempt < 100 && FileHandle < 0; ++Attempt) {
        // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + string.
        std::string Name(".");
        Name += Final.filename().string();
        Name += '.';
        Name += std::to_string(::getpid());
        Name += '-';
        Name += std::to_string(++Counter);
        Name += ".part";
        TemporaryName = (Folder / Name).string();
        FileHandle = ::open(TemporaryName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FileHandle < 0 && errno != EEXIST) break;
    }
    if (FileHandle < 0) {
        TemporaryName.clear();
        return false;
    }
    // A file that is replaced keeps its permissions.
    if (Exists) (void)::fchmod(FileHandle, Existing.st_mode & 07777);
    FinalName = Final.string();
    return true;
}

TOutputFile::~TOutputFile() {
    Discard();
}

void TOutputFile::Discard() {
    if (FileHandle >= 0) ::close(FileHandle);
    FileHandle = -1;
    if (!TemporaryName.empty()) ::unlink(TemporaryName.c_str());
    TemporaryName.clear();
}

void TOutputFile::SetWriteLimitForTests(int64_t LimitBytes) {
    OutputWriteLimit = LimitBytes;
}

void TOutputFile::AppendFrom(const TSourceFile& Source, int64_t Offset, int64_t Count) {
    if (Count <= 0) return;
    FlushPending();
    if (RunBytes > 0 && RunSource == Source.Fd() && RunOffset + RunBytes == Offset) {
        RunBytes += Count;
        return;
    }
    FlushRun();
    RunSource = Source.Fd();
    RunOffset = Offset;
    RunBytes = Count;
}

void TOutputFile::Append(const uint8_t* Bytes, size_t Count) {
    FlushRun();
    if (Pending.size() + Count > BufferBytes) FlushPending();
    if (Count >= BufferBytes) {
        WriteAll(WrittenBytes, Bytes, Count);
        WrittenBytes += static_cast<int64_t>(Count);
        return;
    }
    if (Pending.capacity() < BufferBytes) Pending.reserve(BufferBytes);
    Pending.insert(Pending.end(), Bytes, Bytes + Count);
}

uint8_t* TOutputFile::AppendSpace(size_t Count) {
    FlushRun();
    if (Pending.size() + Count > BufferBytes) FlushPending();
    if (Pending.capacity() < std::max(BufferBytes, Count)) Pending.reserve(std::max(BufferBytes, Count));
    const size_t At = Pending.size();
    Pending.resize(At + Count);
    return Pending.data() + At;
}

void TOutputFile::Flush() {
    FlushRun();
    FlushPending();
}

void TOutputFile::FlushPending() {
    if (Pending.empty()) return;
    // Dropped whether or not the write succeeds, so that a later flush does not retry.
    std::vector<uint8_t> Bytes;
    Bytes.swap(Pending);
    WriteAll(WrittenBytes, Bytes.data(), Bytes.size());
    WrittenBytes += static_cast<int64_t>(Bytes.size());
    Bytes.clear();
    Pending.swap(Bytes); // keeps the allocation
}

void TOutputFile::FlushRun() {
    while (RunBytes > 0) {
        if (UseCopyRange && OutputWriteLimit < 0) {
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
    if (OutputWriteLimit >= 0 && Offset + static_cast<int64_t>(Count) > OutputWriteLimit) {
        RunBytes = 0;
        throw EWriteError();
    }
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

void TOutputFile::Commit() {
    Flush();
    const int Handle = std::exchange(FileHandle, -1);
    if (::close(Handle) != 0 || ::rename(TemporaryName.c_str(), FinalName.c_str()) != 0) {
        Discard();
        throw EWriteError();
    }
    TemporaryName.clear();
}
