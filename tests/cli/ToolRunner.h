#pragma once
// Runs the built clipvane-cut as a separate process, as a shell would, and collects its
// exit status, standard output and standard error.

#include <string>
#include <vector>

struct TToolResult {
    int ExitStatus = -1; // -1 when the process did not end by itself
    std::string Out;
    std::string Err;
};

// Runs the tool with Arguments in Folder. FileSizeLimit > 0 limits the size of any file
// the process writes (a stand-in for a full disk).
TToolResult RunTool(const std::vector<std::string>& Arguments, const std::string& Folder,
                    long FileSizeLimit = 0);

// The committed test file Name.
std::string DataFile(const std::string& Name);

// A new empty folder under the system's temporary folder; removed by the caller.
std::string MakeTemporaryFolder();

std::string ReadWholeFile(const std::string& FileName);
void WriteWholeFile(const std::string& FileName, const std::string& Bytes);
// The names in a folder, sorted.
std::vector<std::string> FolderListing(const std::string& Folder);
