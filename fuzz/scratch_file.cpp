// Writing a harness's input as a file of the scratch folder.

#include "fuzz/scratch_file.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void WriteScratchFile(const char* name, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(name, "wb");
  if (!file) std::abort();
  // An empty input may come without any bytes behind its pointer.
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) std::abort();
}

}  // namespace fuzz
