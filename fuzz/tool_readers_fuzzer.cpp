// libFuzzer entry: arbitrary bytes through the tools' CMF and SBI readers.
#include <cstddef>
#include <cstdint>

#include "fuzz/tool_readers_fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadToolInput(data, size);
  return 0;
}
