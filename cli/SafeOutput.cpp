#include "SafeOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileStreams.h"

namespace {

std::string Reason(int ErrorNumber) {
    return std::strerror(ErrorNumber);
}

// Removes the temporary file unless it has been given its name.
class TTemporaryFile {
public:
    explicit TTemporaryFile(const std::string& OutFileName) {
        const std::filesystem::path Out(OutFileName);
        const std::filesystem::path Folder = Out.has_parent_path() ? Out.parent_path() : ".";
        // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + string.
        std::string Leaf(".");
        Leaf += Out.filename().string();
        Leaf += ".clipvane-XXXXXX";
        std::string Template = (Folder / Leaf).string();
        std::vector<char> Name(Template.begin(), Template.end());
        Name.push_back('\0');
        const int Handle = ::mkstemp(Name.data());
        if (Handle < 0)
            throw EOutputError("cannot create a file in " + Folder.string() + ": " + Reason(errno));
        // mkstemp makes the file private; give it the permissions a new file would get.
        const mode_t Mask = ::umask(0);
        ::umask(Mask);
        ::fchmod(Handle, 0666 & ~Mask);
        ::close(Handle);
        Path = Name.data();
    }
    ~TTemporaryFile() {
        if (!Path.empty()) ::unlink(Path.c_str());
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    const std::string& Name() const { return Path; }

    // Gives the file the output's name. Without Replace an existing file there stays
    // untouched and the move fails, decided by the file system in one step.
    void MoveTo(const std::string& OutFileName, bool Replace) {
        if (Replace) {
            if (::rename(Path.c_str(), OutFileName.c_str()) != 0) Fail(errno);
        } else if (::renameat2(AT_FDCWD, Path.c_str(), AT_FDCWD, OutFileName.c_str(), RENAME_NOREPLACE) !=
                   0) {
            const int Error = errno;
            if (Error != EINVAL && Error != ENOSYS) Fail(Error);
            // A file system without that kind of rename: a hard link fails on an existing name.
            if (::link(Path.c_str(), OutFileName.c_str()) != 0) Fail(errno);
        }
        Path.clear();
    }

private:
    [[noreturn]] static void Fail(int ErrorNumber) {
        if (ErrorNumber == EEXIST) throw EOutputError("file exists (created meanwhile); --force replaces it");
        throw EOutputError("cannot name the output: " + Reason(ErrorNumber));
    }

    std::string Path;
};

} // namespace

void CheckOutput(const std::string& OutFileName, const std::string& SourceFileName, bool Force) {
    struct stat Out {};
    if (::stat(OutFileName.c_str(), &Out) != 0) {
        if (errno == ENOENT) return;
        throw EOutputError(Reason(errno));
    }
    struct stat Source {};
    if (::stat(SourceFileName.c_str(), &Source) == 0 && Out.st_dev == Source.st_dev &&
        Out.st_ino == Source.st_ino)
        throw EOutputError("is the source file; a cut never overwrites its source");
    if (S_ISDIR(Out.st_mode)) throw EOutputError("is a folder");
    // Renaming over a device or a pipe would replace it, not write into it.
    if (!S_ISREG(Out.st_mode)) throw EOutputError("is not a regular file; only regular files are replaced");
    if (!Force) throw EOutputError("file exists; --force replaces it");
}

void WriteCut(TMp3Analysis& Engine, int64_t StartMs, int64_t EndMs, const TID3v1Tag& Tag,
              const std::string& OutFileName, bool Force) {
    TTemporaryFile Temporary(OutFileName);
    int64_t TotalBytes = 0;
    int64_t TotalMs = 0;
    bool Saved = false;
    try {
        Saved = Engine.SaveSegment(StartMs, EndMs, Temporary.Name(), Tag, TotalBytes, TotalMs);
    } catch (const EReadError&) {
        throw EOutputError("reading the source failed (a read error, or the file shrank meanwhile)");
    } catch (const EWriteError&) {
        throw EOutputError("writing failed (disk full, or a write error)");
    } catch (const std::exception& Error) {
        throw EOutputError(Error.what());
    }
    if (!Saved && Engine.LastSaveFailure() == TSaveFailure::NothingToWrite)
        throw EOutputError("nothing to write: no audio lies between the marks");
    if (!Saved) throw EOutputError("the source has gone or the output cannot be written");
    Temporary.MoveTo(OutFileName, Force);
}
