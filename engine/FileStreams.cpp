#include "FileStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string OpenErrorText(const std::string& FileName, const std::string& Reason) {
    return "Cannot open file \"" + FullPath(FileName) + "\". " + Reason;
}

const char* const NotRegularFile = "Not a regular file";

// See TOutputFile::SetWriteLimitForTests.
int64_t OutputWriteLimit = -1;

// Up to Count bytes at Offset of Fd, read until they are all there or the file ends;
// returns how many were read. Throws EReadError.
size_t ReadFully(int Fd, int64_t Offset, void* Dest, size_t Count) {
    size_t Done = 0;
    while (Done < Count) {
        const ssize_t Got = ::pread(Fd, static_cast<uint8_t*>(Dest) + Done, Count - Done,
                                    Offset + static_cast<int64_t>(Done));
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) throw EReadError(errno);
        if (Got == 0) break;
        Done += static_cast<size_t>(Got);
    }
    return Done;
}

} // namespace

EFOpenError::EFOpenError(const std::string& FileName, int ErrorNumber)
    : std::runtime_error(OpenErrorText(FileName, std::strerror(ErrorNumber))), ErrorNumber(ErrorNumber) {}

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
    // A read near the window (a frame that runs past its end, the bytes right after it,
    // or a step back to the frame before) is a walk, and the window grows to its
    // capacity; a jump elsewhere (a header, a tag, the frames before a cut) reads only a
    // page or two, so that a split's many small looks at the file cost little.
    const int64_t WindowEnd = WindowStart + static_cast<int64_t>(WindowFilled);
    const int64_t Near = static_cast<int64_t>(JumpBytes);
    const bool Walking = WindowFilled > 0 && Offset >= WindowStart - Near && Offset - WindowEnd < Near;
    const size_t Want = std::min(WindowCapacity, Walking ? std::max(JumpBytes, 2 * WindowFilled) : JumpBytes);
    // A walk forward keeps the last few kilobytes before Offset in the window: the walker
    // still reads the frame that ran past the old window's end.
    const int64_t Behind = static_cast<int64_t>(std::min(KeptBehindBytes, Want / 4));
    const int64_t Start = Walking && Offset > WindowStart ? std::max(WindowStart, Offset - Behind) : Offset;
    WindowStart = Start;
    WindowFilled = 0;
    while (WindowFilled < Want) {
        const ssize_t Got = ::pread(FileHandle, Window.get() + WindowFilled, Want - WindowFilled,
                                    Start + static_cast<int64_t>(WindowFilled));
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) {
            WindowFilled = 0;
            throw EReadError(errno);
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

size_t TSourceFile::ReadDirect(int64_t Offset, void* Dest, size_t Count) {
    return ReadFully(FileHandle, Offset, Dest, Count);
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

namespace {

// The temporary files of outputs not yet committed, for RemovePendingOutputs: fixed
// slots, since a signal handler may neither allocate nor take a lock.
constexpr int PendingSlots = 8;
constexpr size_t PendingNameBytes = 4096;
char PendingNames[PendingSlots][PendingNameBytes];
std::atomic<bool> PendingTaken[PendingSlots];
std::atomic<bool> PendingReady[PendingSlots];

int ClaimPendingSlot(const std::string& Name) {
    if (Name.size() >= PendingNameBytes) return -1;
    for (int Slot = 0; Slot < PendingSlots; ++Slot) {
        bool Free = false;
        if (!PendingTaken[Slot].compare_exchange_strong(Free, true)) continue;
        std::memcpy(PendingNames[Slot], Name.c_str(), Name.size() + 1);
        PendingReady[Slot].store(true);
        return Slot;
    }
    return -1;
}

void ReleasePendingSlot(int Slot) {
    if (Slot < 0) return;
    PendingReady[Slot].store(false);
    PendingTaken[Slot].store(false);
}

// Blocks the signals that end the process while a temporary file is made and listed, so
// that none can come between the two.
class TTerminationSignalsHeld {
public:
    TTerminationSignalsHeld() {
        sigset_t Held;
        sigemptyset(&Held);
        for (const int Signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&Held, Signal);
        pthread_sigmask(SIG_BLOCK, &Held, &Before);
    }
    ~TTerminationSignalsHeld() { pthread_sigmask(SIG_SETMASK, &Before, nullptr); }
    TTerminationSignalsHeld(const TTerminationSignalsHeld&) = delete;
    TTerminationSignalsHeld& operator=(const TTerminationSignalsHeld&) = delete;

private:
    sigset_t Before{};
};

// Eight random letters and digits for a temporary file's name.
std::string RandomSuffix() {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    uint8_t Random[8] = {};
    if (::getrandom(Random, sizeof Random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof Random)) {
        // No entropy yet (early boot): the process and a counter still make it unique here.
        static std::atomic<uint64_t> Counter{0};
        uint64_t Value = (static_cast<uint64_t>(::getpid()) << 24) ^ ++Counter ^
                         static_cast<uint64_t>(::time(nullptr)) << 40;
        std::memcpy(Random, &Value, sizeof Random);
    }
    std::string Suffix;
    for (const uint8_t Byte : Random)
        Suffix += Letters[Byte % (sizeof Letters - 1)];
    return Suffix;
}

// See SetNoReplaceRenameRefusedForTests.
bool NoReplaceRenameRefused = false;

int RenameNoReplace(const char* From, const char* To) {
    if (NoReplaceRenameRefused) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, From, AT_FDCWD, To, RENAME_NOREPLACE);
}

} // namespace

TSaveError TOutputFile::Create(const std::string& FileName, bool ReplaceExisting) {
    if (FileName.empty()) return {TSaveFailure::CreateFailed, FileName, ENOENT};
    std::filesystem::path Final(FileName);
    std::error_code Error;
    // Through a link to the file it names, so that the link stays a link.
    if (std::filesystem::is_symlink(Final, Error)) {
        Final = std::filesystem::weakly_canonical(Final, Error);
        if (Error) return {TSaveFailure::CreateFailed, FileName, Error.value()};
    }
    struct stat Existing {};
    const bool Exists = ::stat(Final.c_str(), &Existing) == 0;
    if (Exists) {
        // Renaming over a folder, a device or a pipe would replace it, not write into it.
        if (S_ISDIR(Existing.st_mode)) return {TSaveFailure::OutputNotRegular, FileName, EISDIR};
        if (!S_ISREG(Existing.st_mode)) return {TSaveFailure::OutputNotRegular, FileName, 0};
        if (!ReplaceExisting) return {TSaveFailure::OutputExists, FileName, EEXIST};
        // A file we may not write is not replaced either.
        if (::access(Final.c_str(), W_OK) != 0) return {TSaveFailure::CreateFailed, FileName, errno};
    }
    if (!Final.has_filename()) return {TSaveFailure::OutputNotRegular, FileName, EISDIR};
    const std::filesystem::path Folder = Final.has_parent_path() ? Final.parent_path() : ".";

    int LastError = 0;
    {
        const TTerminationSignalsHeld Held;
        for (int Attempt = 0; Attempt < 100 && FileHandle < 0; ++Attempt) {
            TemporaryName = (Folder / (".clipvane-" + RandomSuffix() + ".part")).string();
            // The process's umask applies, as to any new file.
            FileHandle = ::open(TemporaryName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            LastError = errno;
            if (FileHandle < 0 && LastError != EEXIST) break;
        }
        if (FileHandle >= 0) PendingSlot = ClaimPendingSlot(TemporaryName);
    }
    if (FileHandle < 0) {
        TemporaryName.clear();
        return {TSaveFailure::CreateFailed, FileName, LastError};
    }
    // A file that is replaced keeps its permissions.
    if (Exists) (void)::fchmod(FileHandle, Existing.st_mode & 07777);
    FinalName = Final.string();
    Replace = ReplaceExisting;
    return {};
}

TSaveError TOutputFile::CreateForStream(int Fd) {
    const char* Folder = std::getenv("TMPDIR");
    if (Folder == nullptr || *Folder == '\0') Folder = "/tmp";
    // Unnamed from the start where the file system can: nothing to remove, ever.
    FileHandle = ::open(Folder, O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    if (FileHandle < 0) {
        std::string Template = std::string(Folder) + "/.clipvane-XXXXXX";
        const TTerminationSignalsHeld Held;
        FileHandle = ::mkostemp(Template.data(), O_CLOEXEC);
        if (FileHandle < 0) return {TSaveFailure::CreateFailed, Folder, errno};
        ::unlink(Template.c_str());
    }
    StreamHandle = Fd;
    return {};
}

TOutputFile::~TOutputFile() {
    Discard();
}

void TOutputFile::Discard() {
    if (FileHandle >= 0) ::close(FileHandle);
    FileHandle = -1;
    if (!TemporaryName.empty()) ::unlink(TemporaryName.c_str());
    TemporaryName.clear();
    ReleasePendingSlot(std::exchange(PendingSlot, -1));
}

void TOutputFile::RemovePendingOutputs() noexcept {
    for (int Slot = 0; Slot < PendingSlots; ++Slot)
        if (PendingReady[Slot].load()) ::unlink(PendingNames[Slot]);
}

void TOutputFile::SetNoReplaceRenameRefusedForTests(bool Refused) {
    NoReplaceRenameRefused = Refused;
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

void TOutputFile::GiveBack(size_t Count) {
    Pending.resize(Pending.size() - std::min(Count, Pending.size()));
}

void TOutputFile::Flush() {
    FlushRun();
    FlushPending();
}

void TOutputFile::FlushPending() {
    if (Pending.empty()) return;
    // Dropped whether or not the write succeeds, so that a later flush does not retry.
    decltype(Pending) Bytes;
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
            throw EReadError(Got < 0 ? errno : 0);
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
        throw EWriteError(ENOSPC);
    }
    while (Count > 0) {
        const ssize_t Put = ::pwrite(FileHandle, Bytes, Count, Offset);
        if (Put < 0 && errno == EINTR) continue;
        if (Put <= 0) {
            RunBytes = 0; // nothing more can be written; a later flush must not retry
            throw EWriteError(Put < 0 ? errno : ENOSPC);
        }
        Bytes += Put;
        Count -= static_cast<size_t>(Put);
        Offset += Put;
    }
}

size_t TOutputFile::ReadAt(int64_t Offset, void* Dest, size_t Count) {
    return ReadFully(FileHandle, Offset, Dest, Count);
}

void TOutputFile::WriteAt(int64_t Offset, const void* Source, size_t Count) {
    WriteAll(Offset, static_cast<const uint8_t*>(Source), Count);
    WrittenBytes = std::max(WrittenBytes, Offset + static_cast<int64_t>(Count));
}

TSaveError TOutputFile::CopyToStream() {
    int64_t Offset = 0;
    if (Buffer.empty()) Buffer.resize(BufferBytes);
    while (Offset < WrittenBytes) {
        const size_t Want = static_cast<size_t>(std::min<int64_t>(WrittenBytes - Offset, BufferBytes));
        const ssize_t Got = ::pread(FileHandle, Buffer.data(), Want, Offset);
        if (Got < 0 && errno == EINTR) continue;
        if (Got <= 0) return {TSaveFailure::WriteFailed, {}, Got < 0 ? errno : EIO};
        for (ssize_t Done = 0; Done < Got;) {
            const ssize_t Put = ::write(StreamHandle, Buffer.data() + Done, static_cast<size_t>(Got - Done));
            if (Put < 0 && errno == EINTR) continue;
            if (Put <= 0) return {TSaveFailure::WriteFailed, {}, Put < 0 ? errno : EIO};
            Done += Put;
        }
        Offset += Got;
    }
    return {};
}

TSaveError TOutputFile::Commit() {
    Flush();
    if (StreamHandle >= 0) {
        const TSaveError Error = CopyToStream();
        Discard();
        return Error;
    }
    struct stat Existing {};
    const bool Replacing = Replace && ::lstat(FinalName.c_str(), &Existing) == 0;
    // The new bytes reach the disk before the old file's name goes over to them: a crash
    // in between leaves the old file, not an empty one.
    if (Replacing && ::fsync(FileHandle) != 0 && errno != EINVAL) {
        const TSaveError Error{TSaveFailure::WriteFailed, FinalName, errno};
        Discard();
        return Error;
    }
    // close reports what a network file system could not write.
    if (::close(std::exchange(FileHandle, -1)) != 0) {
        const TSaveError Error{TSaveFailure::WriteFailed, FinalName, errno};
        Discard();
        return Error;
    }
    TSaveError Error;
    if (Replace) {
        if (::rename(TemporaryName.c_str(), FinalName.c_str()) != 0)
            Error = {TSaveFailure::CommitFailed, FinalName, errno};
    } else if (RenameNoReplace(TemporaryName.c_str(), FinalName.c_str()) != 0) {
        if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
            // A file system without that rename: a hard link fails on an existing name
            // just as well; the temporary name goes below (Discard).
            if (::link(TemporaryName.c_str(), FinalName.c_str()) != 0)
                Error = {errno == EEXIST ? TSaveFailure::OutputExists : TSaveFailure::CommitFailed, FinalName,
                         errno};
        } else {
            Error = {errno == EEXIST ? TSaveFailure::OutputExists : TSaveFailure::CommitFailed, FinalName,
                     errno};
        }
    } else {
        TemporaryName.clear(); // renamed: nothing of that name is left to remove
    }
    Discard();
    return Error;
}
