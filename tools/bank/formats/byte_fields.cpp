// Numbers and name fields at an offset, shared by the format readers and writers.

#include "tools/bank/formats/byte_fields.h"

#include <algorithm>
#include <cstdio>

namespace bank_bytes {

void PutLe16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = uint8_t(value);
  out[at + 1] = uint8_t(value >> 8);
}

void PutLe32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

void PutBe16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = uint8_t(value >> 8);
  out[at + 1] = uint8_t(value);
}

std::string ReadName(const uint8_t* p, size_t size) {
  const uint8_t* end = std::find(p, p + size, 0);
  while (end != p && end[-1] == ' ') --end;
  return std::string(reinterpret_cast<const char*>(p), size_t(end - p));
}

bool PutName(std::vector<uint8_t>& out, size_t at, size_t size, bool needs_end, const std::string& name) {
  const size_t room = needs_end ? size - 1 : size;
  std::fill_n(out.begin() + long(at), size, 0);
  std::copy_n(name.begin(), std::min(room, name.size()), out.begin() + long(at));
  return name.size() <= room;
}

std::string PrintableName(const std::string& name) {
  std::string text;
  for (unsigned char c : name) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      text += char(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  return text;
}

std::string Beyond(const std::string& what, size_t end, size_t file_size) {
  return what + " ends at byte " + std::to_string(end) + ", beyond the end of the file (" + std::to_string(file_size) +
         " bytes)";
}

}  // namespace bank_bytes
