// Standard output checked like any other output: a listing that does not
// reach its file (a full disk, /dev/full) is a failure with its reason, not
// exit 0.
#pragma once

#include <string>

namespace tools {

// Writes text to standard output and flushes it. Returns an empty text or
// "standard output: reason"; a failure reported here is not reported again
// at exit.
std::string WriteStandardOutput(const std::string& text);
// Writes text to standard output through its buffer, not flushed: for a
// long output written a piece at a time (WriteStandardOutput("") flushes
// it at the end). The same result.
std::string WriteStandardOutputPart(const std::string& text);

// At exit, checks every earlier write to standard output and its close;
// on a failure prints "TOOL: standard output: reason" and ends with exit
// code 1. Call once, first thing in main.
void CheckStandardOutputAtExit(const char* tool);

}  // namespace tools
