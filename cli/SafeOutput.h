#pragma once
// Writing one cut to its output file safely: never onto the source, never over an
// existing file unless asked, and through a temporary file in the output's folder that
// takes the output's name only when complete, so that a failure leaves nothing behind.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "Mp3Analysis.h"

// A failure to write one output: what() is the reason, without the file's name.
class EOutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checks an output before any work: it must not be the source file (the same file
// under any name), nor a folder, a device or a pipe, nor an existing file unless Force.
// Throws EOutputError.
void CheckOutput(const std::string& OutFileName, const std::string& SourceFileName, bool Force);

// Writes the engine's cut from StartMs to EndMs, with the tag, into a temporary file
// beside OutFileName, then gives it that name (replacing a file only when Force).
// Throws EOutputError; the temporary file is gone whatever happens.
void WriteCut(TMp3Analysis& Engine, int64_t StartMs, int64_t EndMs, const TID3v1Tag& Tag,
              const std::string& OutFileName, bool Force);
