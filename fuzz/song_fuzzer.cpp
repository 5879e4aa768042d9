// libFuzzer entry: arbitrary bytes as a song. Inputs that crash or hang go
// into tests/fuzz_inputs, where a test replays them.
#include <cstddef>
#include <cstdint>

#include "fuzz/song_fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlayArbitrarySong(data, size);
  return 0;
}
