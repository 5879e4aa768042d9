// Writing a harness's input as a file of the scratch folder.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Writes size bytes as the file name of the current directory (the
// scratch folder while an input runs); ends the process when it cannot.
void WriteScratchFile(const char* name, const uint8_t* data, size_t size);

}  // namespace fuzz
