// Key numbers to the chip's block and F-number.

#include "platform/fmdrv/note_frequency.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fmdrv {
namespace {

constexpr int kStepsPerSemitone = 64;
constexpr int kStepsPerOctave = 12 * kStepsPerSemitone;

// F-numbers of one octave in 1/64 semitone steps, from middle C
// (261.6256 Hz) on a 50 kHz base: F = f × 2^20 / 50000 / 2^(block−1)
// with block 4 for octave 4, which is f × 65536 / 50000. On the chip's
// 49,716 Hz clock every note comes out about 9 cents flat, as the
// original driver sounds.
std::array<uint16_t, kStepsPerOctave> MakeOctaveTable() {
  std::array<uint16_t, kStepsPerOctave> table{};
  for (int i = 0; i < kStepsPerOctave; ++i)
    table[i] = uint16_t(std::lround(261.6256 * std::pow(2.0, i / double(kStepsPerOctave)) * 65536.0 / 50000.0));
  return table;
}

const std::array<uint16_t, kStepsPerOctave> kOctaveTable = MakeOctaveTable();

}  // namespace

NoteFrequency FrequencyOfPitch(int pitch64) {
  pitch64 = std::clamp(pitch64, 0, 128 * kStepsPerSemitone - 1);
  const int octave = pitch64 / kStepsPerOctave;
  NoteFrequency f;
  f.block = uint8_t(std::clamp(octave - 1, 0, 7));
  f.fnumber = kOctaveTable[pitch64 % kStepsPerOctave];
  return f;
}

}  // namespace fmdrv
