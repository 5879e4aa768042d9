// Instrument records as the driver sees them: the first 11 bytes of a
// 16-byte record (operator registers of one voice), read from machine
// memory or taken from the driver's own 16 built-in timbres.
#pragma once

#include <array>
#include <cstdint>

namespace fmdrv {

constexpr int kTimbreBytes = 11;
constexpr int kInstrumentRecordSize = 16;
constexpr int kBuiltInTimbreCount = 16;

// Record byte → register: 0 20h+mod, 1 20h+car, 2 40h+mod, 3 40h+car,
// 4 60h+mod, 5 60h+car, 6 80h+mod, 7 80h+car, 8 E0h+mod, 9 E0h+car, 10 C0h+v.
using Timbre = std::array<uint8_t, kTimbreBytes>;

enum TimbreByte : int {
  kModCharacter = 0,
  kCarCharacter = 1,
  kModLevel = 2,
  kCarLevel = 3,
  kModAttackDecay = 4,
  kCarAttackDecay = 5,
  kModSustainRelease = 6,
  kCarSustainRelease = 7,
  kModWave = 8,
  kCarWave = 9,
  kFeedbackConnection = 10,
};

// Every voice holds this after a reset.
extern const Timbre kDefaultTimbre;
extern const std::array<Timbre, kBuiltInTimbreCount> kBuiltInTimbres;

// The record at linear (each byte's address wraps inside the 1 MiB).
Timbre ReadTimbre(uint32_t linear);

}  // namespace fmdrv
