// libFuzzer entry: arbitrary bytes as a directory and a dialog script.
#include <cstddef>
#include <cstdint>

#include "fuzz/dialog_fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunArbitraryDialog(data, size);
  return 0;
}
