// Standard output's writes and close checked, for the command-line tools.
#include "tools/common/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tools {
namespace {

const char* tool_name = "";
bool reported = false;

std::string Reason(int error) {
  // A write that failed while stdio emptied its buffer leaves only the
  // error flag, not the reason.
  return std::string("standard output: ") + (error ? std::strerror(error) : "a write failed");
}

void CloseStandardOutput() {
  errno = 0;
  bool failed = std::ferror(stdout) != 0;
  int error = 0;
  if (std::fflush(stdout) != 0) failed = true, error = errno;
  errno = 0;
  if (std::fclose(stdout) != 0) {
    failed = true;
    if (!error) error = errno;
  }
  if (!failed || reported) return;
  std::fprintf(stderr, "%s: %s\n", tool_name, Reason(error).c_str());
  // Not exit(): this runs inside it.
  _exit(1);
}

}  // namespace

std::string WriteStandardOutput(const std::string& text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  int error = written ? 0 : errno;
  if (std::fflush(stdout) != 0 && !error) error = errno ? errno : EIO;
  if (written && !error && !std::ferror(stdout)) return "";
  reported = true;
  return Reason(error);
}

std::string WriteStandardOutputPart(const std::string& text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && !std::ferror(stdout)) return "";
  const int error = errno ? errno : EIO;
  reported = true;
  return Reason(error);
}

void CheckStandardOutputAtExit(const char* tool) {
  tool_name = tool;
  std::atexit(CloseStandardOutput);
}

}  // namespace tools
