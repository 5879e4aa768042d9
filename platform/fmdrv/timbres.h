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

// Record byte → register (mod, car: the voice's operator slots; v the
// voice), each bit for bit as the register map in voice_registers.cpp:
//
//   byte      0    1    2    3    4    5    6    7    8    9    10
//   register  20h  20h  40h  40h  60h  60h  80h  80h  E0h  E0h  C0h
//   +         mod  car  mod  car  mod  car  mod  car  mod  car  v
//
// Byte 3 (the carrier's level) goes to the chip only at note on, scaled
// by the velocity.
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

// The record at linear of a 1 MiB memory (each byte's address wraps inside it).
Timbre ReadTimbre(const uint8_t* memory, uint32_t linear);

}  // namespace fmdrv
