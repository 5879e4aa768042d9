// Small helpers the format readers and writers share: numbers of either
// byte order read and written at an offset, and fixed-size name fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bank_bytes {

inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline int16_t SignedLe16(const uint8_t* p) { return int16_t(Le16(p)); }
inline int16_t SignedBe16(const uint8_t* p) { return int16_t(Be16(p)); }

void PutLe16(std::vector<uint8_t>& out, size_t at, uint16_t value);
void PutLe32(std::vector<uint8_t>& out, size_t at, uint32_t value);
void PutBe16(std::vector<uint8_t>& out, size_t at, uint16_t value);

// The file holds the size bytes of signature at offset at (a format's
// magic; char or byte tables alike).
template <typename Byte>
bool HasBytesAt(const std::vector<uint8_t>& bytes, size_t at, const Byte* signature, size_t size) {
  if (bytes.size() < at + size) return false;
  for (size_t i = 0; i < size; ++i)
    if (bytes[at + i] != uint8_t(signature[i])) return false;
  return true;
}

// The text of a name field of size bytes at p: up to its first zero, or
// the whole field when it has none (players take a name filled to its end
// as a whole name), without the spaces that pad it.
std::string ReadName(const uint8_t* p, size_t size);
// name into the field of size bytes at out[at], zero-padded, at most
// size - 1 characters when the format ends names with a zero. True when the
// whole name fits.
bool PutName(std::vector<uint8_t>& out, size_t at, size_t size, bool needs_end, const std::string& name);

// A name from a file as text safe to print: bytes outside printable
// ASCII (and the backslash) as \xNN.
std::string PrintableName(const std::string& name);

// "beyond the end of the file (N bytes)" and the like share one wording.
std::string Beyond(const std::string& what, size_t end, size_t file_size);

}  // namespace bank_bytes
