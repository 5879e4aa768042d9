// What the benches that drive a real window share: a pause (and, from
// the tests, a shell command's output).
#pragma once

#include <chrono>
#include <thread>

#include "tests/command_output.h"

namespace bench {

inline void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace bench
