/*
 * Runs the built tool binary as a child process and collects what it did, alongside small file
 * helpers for the tests. RunTool forks, and the child sends its standard output and error into two
 * temporary files named after the test process's id. The child then moves into Folder, optionally
 * caps file size, and execs the tool. The parent waits, reads both files back and deletes them.
 * The other functions make a temporary folder, read and write whole files, build paths to
 * committed test data and list a folder in sorted order.
 */
#include "ToolRunner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

TToolResult RunTool(const std::vector<std::string>& Arguments, const std::string& Folder,
                    long FileSizeLimit) {
    const std::string OutName =
        std::filesystem::temp_directory_path() / ("clipvane-cut-out-" + std::to_string(::getpid()));
    const std::string ErrName = OutName + ".err";
    std::vector<std::string> Words{CLIPVANE_CUT_BINARY};
    Words.insert(Words.end(), Arguments.begin(), Arguments.end());
    // execv needs writable char pointers ending in a null. These point into Words, which must stay
    // alive until the exec.
    std::vector<char*> Argv;
    for (std::string& Word : Words)
        Argv.push_back(Word.data());
    Argv.push_back(nullptr);

    const pid_t Child = ::fork();
    if (Child < 0) throw std::runtime_error("fork failed");
    if (Child == 0) {
        const int Out = ::open(OutName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int Err = ::open(ErrName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Any failure before exec ends the child with status 127, which the caller then sees as
        // ExitStatus.
        if (Out < 0 || Err < 0 || ::dup2(Out, 1) < 0 || ::dup2(Err, 2) < 0 || ::chdir(Folder.c_str()) != 0)
            ::_exit(127);
        if (FileSizeLimit > 0) {
            // Both the soft and hard limits are set. Under POSIX, a write past the limit raises
            // SIGXFSZ or fails with EFBIG.
            const rlimit Limit{static_cast<rlim_t>(FileSizeLimit), static_cast<rlim_t>(FileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &Limit);
        }
        ::execv(Argv[0], Argv.data());
        ::_exit(127);
    }
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    TToolResult Result;
    // A child ended by a signal has no exit status and yields -1.
    Result.ExitStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    Result.Out = ReadWholeFile(OutName);
    Result.Err = ReadWholeFile(ErrName);
    std::filesystem::remove(OutName);
    std::filesystem::remove(ErrName);
    return Result;
}

std::string MakeTemporaryFolder() {
    std::string Template = (std::filesystem::temp_directory_path() / "clipvane-cut-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the buffer it gets must be writable.
    if (!::mkdtemp(Template.data())) throw std::runtime_error("mkdtemp failed");
    return Template;
}

std::string ReadWholeFile(const std::string& FileName) {
    std::ifstream File(FileName, std::ios::binary);
    std::ostringstream Bytes;
    // A file that cannot be opened yields an empty string.
    Bytes << File.rdbuf();
    return Bytes.str();
}

void WriteWholeFile(const std::string& FileName, const std::string& Bytes) {
    std::ofstream File(FileName, std::ios::binary | std::ios::trunc);
    File << Bytes;
}

std::string DataFile(const std::string& Name) {
    return std::string(CLIPVANE_TEST_DATA_DIR) + "/" + Name;
}

std::vector<std::string> FolderListing(const std::string& Folder) {
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        Names.push_back(Entry.path().filename().string());
    // directory_iterator gives no set order, so sorting makes two listings comparable.
    std::sort(Names.begin(), Names.end());
    return Names;
}
