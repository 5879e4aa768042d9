// Songs as AdPlug's CMF player must be handed them to play what they say:
// for comparisons of our driver with that player (tests and bench).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fmdrv_test {

// AdPlug 2.3.3 misreads 8n note-offs, which throws its reading of the
// whole song off (fixed later upstream). It is handed the song with every
// 8n k v rewritten to 9n k 0, the same note-off in the same bytes; running
// status after the rewritten status byte then means 9n with velocity 0 too.
inline std::vector<uint8_t> WithNoteOffsAsZeroVelocity(std::vector<uint8_t> song) {
  if (song.size() < 0x28) return song;
  size_t p = size_t(song[0x08] | (song[0x09] << 8));
  const auto number = [&] {
    uint32_t v = 0;
    for (int i = 0; i < 4 && p < song.size(); ++i) {
      const uint8_t b = song[p++];
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) break;
    }
    return v;
  };
  uint8_t status = 0;
  while (p + 1 < song.size()) {
    number();  // delta time
    if (song[p] & 0x80) {
      status = song[p];
      if ((status & 0xF0) == 0x80) song[p] = uint8_t(0x90 | (status & 0x0F));
      ++p;
    }
    const int kind = status & 0xF0;
    if (status == 0xFF) {
      const uint8_t type = song[p++];
      p += number();
      if (type == 0x2F) break;
    } else if (status == 0xF0 || status == 0xF7) {
      p += number();
    } else if (kind == 0xC0 || kind == 0xD0) {
      p += 1;
    } else {
      if (kind == 0x80 && p + 1 < song.size()) song[p + 1] = 0;
      p += 2;
    }
  }
  return song;
}

}  // namespace fmdrv_test
