// What the benches that drive a real window share: a pause, and a shell
// command's output (xdotool's answers).
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace bench {

inline void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

}  // namespace bench
