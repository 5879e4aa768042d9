// A shell command's standard output, whole: what the window tests and
// the window benches ask the shell (xdotool's answers). Empty when the
// command cannot be started.
#pragma once

#include <cstdio>
#include <string>

namespace test {

inline std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

}  // namespace test
