// MIDI variable-length numbers, as the music block's delta times are
// written: 7 bits a byte, high bits first, bit 7 set on every byte but
// the last; at most four bytes (28 bits).
#pragma once

#include <cstdint>
#include <vector>

inline void AppendMidiNumber(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[4];
  int count = 0;
  do {
    groups[count++] = uint8_t(value & 0x7F);
    value >>= 7;
  } while (value != 0 && count < 4);
  for (int i = count - 1; i >= 0; --i) out.push_back(uint8_t(groups[i] | (i > 0 ? 0x80 : 0)));
}
