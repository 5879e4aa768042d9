// libFuzzer entry: arbitrary bytes as a song and a session's script.
// Inputs that crash or hang go into tests/fuzz_inputs/session, where a
// test replays them.
#include <cstddef>
#include <cstdint>

#include "fuzz/session_fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunArbitrarySession(data, size);
  return 0;
}
