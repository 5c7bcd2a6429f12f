#pragma once
// Buffered file access for the engine: a source read through one fixed window and an
// output that queues runs of source bytes and hands them to the kernel's own copy.
// Memory use is fixed, whatever the size of the files.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "SaveError.h"

// "Cannot open file "<full path>". <reason>", the reason as strerror gives it.
class EFOpenError : public std::runtime_error {
public:
    EFOpenError(const std::string& FileName, int ErrorNumber);
    // The same form with a reason of our own ("Not a regular file").
    EFOpenError(const std::string& FileName, const std::string& Reason);
    int ErrorNumber = 0; // errno, 0 with a reason of our own
};

// A read or a write that failed; ErrorNumber is the system's errno, 0 when a file
// simply ended early (it changed while it was read).
class EReadError : public std::runtime_error {
public:
    explicit EReadError(int ErrorNumber = 0)
        : std::runtime_error("Stream read error"), ErrorNumber(ErrorNumber) {}
    int ErrorNumber;
};

class EWriteError : public std::runtime_error {
public:
    explicit EWriteError(int ErrorNumber = 0)
        : std::runtime_error("Stream write error"), ErrorNumber(ErrorNumber) {}
    int ErrorNumber;
};

// The absolute form of a name, with "." and ".." resolved as text.
std::string FullPath(const std::string& FileName);

// A regular file open for reading. Reads go through a window of up to WindowBytes, so
// walking a file frame by frame costs one system call per window, not one per frame.
class TSourceFile {
public:
#ifdef CLIPVANE_SOURCE_WINDOW_BYTES
    static constexpr size_t WindowBytes = CLIPVANE_SOURCE_WINDOW_BYTES; // the fuzz build's
#else
    static constexpr size_t WindowBytes = 256 * 1024;
#endif
    // The first read after a jump; the window doubles from there while reads go on.
    static constexpr size_t JumpBytes = 8 * 1024;
    // Bytes before a walk's refill kept in the new window: more than the longest frame.
    static constexpr size_t KeptBehindBytes = 4 * 1024;

    // Throws EFOpenError, also for a directory ("Is a directory") or for a FIFO, a
    // device or a socket ("Not a regular file").
    explicit TSourceFile(const std::string& FileName);
    ~TSourceFile();
    TSourceFile(const TSourceFile&) = delete;
    TSourceFile& operator=(const TSourceFile&) = delete;

    int Fd() const {
        return FileHandle;
    }
    int64_t Size() const {
        return FileSize;
    }
    dev_t Device() const {
        return FileDevice;
    }
    ino_t Inode() const {
        return FileInode;
    }

    int64_t Position() const {
        return CurrentPosition;
    }
    void SetPosition(int64_t Offset) {
        CurrentPosition = Offset;
    }

    // The bytes from Offset to the end of the window (refilled there when needed);
    // 0 at or past the end of the file. Throws EReadError.
    size_t ViewAvailable(int64_t Offset, const uint8_t*& Bytes);
    // The bytes from Offset to the end of the window as it stands (no refill); 0 when the
    // window does not hold Offset.
    size_t HeldAt(int64_t Offset, const uint8_t*& Bytes) const {
        if (Offset < WindowStart || Offset >= WindowStart + static_cast<int64_t>(WindowFilled)) return 0;
        Bytes = Window.get() + (Offset - WindowStart);
        return WindowFilled - static_cast<size_t>(Offset - WindowStart);
    }
    // The Count bytes at Offset: a pointer into the window when it holds them (valid until
    // the next read), otherwise Spare filled from the file; null when the file ends first.
    const uint8_t* BytesAt(int64_t Offset, size_t Count, uint8_t* Spare) {
        if (Offset >= WindowStart && static_cast<uint64_t>(Offset - WindowStart) + Count <= WindowFilled)
            return Window.get() + (Offset - WindowStart);
        return ReadAcrossWindows(Offset, Spare, Count) == Count ? Spare : nullptr;
    }
    // Copies up to Count bytes at Offset straight from the file, past the window (for long
    // runs that would only pass through it); returns how many the file holds there.
    // Throws EReadError.
    size_t ReadDirect(int64_t Offset, void* Dest, size_t Count);
    // Copies up to Count bytes at Offset; returns how many the file holds there.
    size_t ReadAt(int64_t Offset, void* Dest, size_t Count) {
        // The walker reads a few bytes at a time, nearly always inside the window.
        if (Count != 0 && Offset >= WindowStart &&
            static_cast<uint64_t>(Offset - WindowStart) + Count <= WindowFilled) {
            std::memcpy(Dest, Window.get() + (Offset - WindowStart), Count);
            return Count;
        }
        return ReadAcrossWindows(Offset, Dest, Count);
    }

private:
    size_t ReadAcrossWindows(int64_t Offset, void* Dest, size_t Count);
    void Refill(int64_t Offset);

    int FileHandle = -1;
    int64_t FileSize = 0;
    dev_t FileDevice = 0;
    ino_t FileInode = 0;
    int64_t CurrentPosition = 0;
    // Allocated at the first read: the file's size, at least 64 bytes, at most WindowBytes.
    std::unique_ptr<uint8_t[]> Window;
    size_t WindowCapacity = 0;
    int64_t WindowStart = 0;
    size_t WindowFilled = 0;
};

// An output file, written into a temporary file beside it and put in its place only by
// Commit, so that a failed write leaves neither a partial file nor a damaged older file
// of the same name. Runs of source bytes are queued and merged while they follow on from
// each other, then moved by copy_file_range; where the kernel cannot do that (another
// file system kind) they go through a buffer.
//
// The temporary file has a short name of its own (".clipvane-" and random letters), so
// it fits the file system's limit whatever the output's name. Until Commit it is listed
// where RemovePendingOutputs, called from a signal handler, finds and removes it.
class TOutputFile {
public:
    static constexpr size_t BufferBytes = 256 * 1024;

    TOutputFile() = default;
    // Creates the temporary file in FileName's folder. Refused (OutputNotRegular) when
    // FileName names something that is not a regular file (a folder, a device), and
    // (OutputExists) when it names a file and Replace is false.
    TSaveError Create(const std::string& FileName, bool Replace = true);
    // An output that Commit copies to the open descriptor Fd (a pipe, standard output)
    // instead of naming it: written first into an unnamed file in the temporary folder,
    // since the header frame is finished last and a pipe cannot be rewound.
    TSaveError CreateForStream(int Fd);
    // Without Commit: the temporary file is removed and FileName left as it was.
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // Queues Count bytes of Source from Offset for the end of the output.
    void AppendFrom(const TSourceFile& Source, int64_t Offset, int64_t Count);
    // Queues Count bytes of the caller's for the end of the output, gathered with others
    // into writes of up to BufferBytes. Throws EWriteError.
    void Append(const uint8_t* Bytes, size_t Count);
    // The same without a copy: room for Count bytes at the end of the output, for the
    // caller to fill before the next call. Throws EWriteError.
    uint8_t* AppendSpace(size_t Count);
    // Takes back the last Count bytes of the room AppendSpace gave, unwritten.
    void GiveBack(size_t Count);
    // Writes all that is queued. Throws EWriteError, or EReadError when the source
    // holds fewer bytes than were queued.
    void Flush();
    // The output's length, queued bytes included.
    int64_t Size() const { return WrittenBytes + RunBytes + static_cast<int64_t>(Pending.size()); }
    // Reads back written bytes (flush first); returns how many were read.
    size_t ReadAt(int64_t Offset, void* Dest, size_t Count);
    // Writes at Offset, also over bytes written before (flush first); may extend the file.
    void WriteAt(int64_t Offset, const void* Source, size_t Count);
    // Flushes and gives the temporary file the output's name: over an existing file only
    // when Create was told to Replace (and then only after its bytes are on the disk),
    // else in one step that fails when the name has been taken meanwhile. Throws what
    // Flush throws; returns the other failures. The temporary file is gone either way.
    TSaveError Commit();

    // The temporary files of outputs not yet committed, removed. Only async-signal-safe
    // calls: a handler of SIGINT or SIGTERM calls it before the process ends.
    static void RemovePendingOutputs() noexcept;

    // Test seams: from now on every write that would make an output longer than
    // LimitBytes fails as a full disk does (-1: no limit); and renameat2's no-replace
    // mode is refused as on a file system that lacks it (NFS, some FUSE file systems).
    static void SetWriteLimitForTests(int64_t LimitBytes);
    static void SetNoReplaceRenameRefusedForTests(bool Refused);

private:
    void FlushRun();
    void FlushPending();
    void WriteAll(int64_t Offset, const uint8_t* Bytes, size_t Count);
    TSaveError CopyToStream();
    void Discard();

    int FileHandle = -1;
    int StreamHandle = -1;
    bool Replace = true;
    int PendingSlot = -1;
    std::string FinalName;
    std::string TemporaryName;
    int64_t WrittenBytes = 0;
    bool UseCopyRange = true;
    int RunSource = -1;
    int64_t RunOffset = 0;
    int64_t RunBytes = 0;
    std::vector<uint8_t> Buffer;
    // Bytes of Append not yet written. Room made for them is not zeroed first: the caller
    // fills it at once.
    template <typename T> struct TUninitialised : std::allocator<T> {
        template <typename U> void construct(U* At) noexcept { ::new (static_cast<void*>(At)) U; }
        template <typename U, typename... Args> void construct(U* At, Args&&... Values) {
            ::new (static_cast<void*>(At)) U(std::forward<Args>(Values)...);
        }
    };
    std::vector<uint8_t, TUninitialised<uint8_t>> Pending;
};
