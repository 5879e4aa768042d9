// Key numbers to the chip's block and F-number.
#pragma once

#include <cstdint>

namespace fmdrv {

struct NoteFrequency {
  uint8_t block = 0;     // 0-7
  uint16_t fnumber = 0;  // 10 bits
};

// Pitch in 1/64 semitone steps: key × 64 plus a fine offset (the song's
// transpose controllers). Out-of-range pitches are clamped to keys 0-127.
NoteFrequency FrequencyOfPitch(int pitch64);
inline NoteFrequency FrequencyOfKey(int key) { return FrequencyOfPitch(key * 64); }

}  // namespace fmdrv
