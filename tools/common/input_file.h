// Reading a whole input file without ever blocking: only regular files
// are read, so a named pipe, a device or a directory is refused at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Reads path into bytes. Returns an empty text or "PATH: reason"; a file
// larger than max_bytes is refused.
std::string ReadInputFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& bytes);

}  // namespace tools
