// Where a voice's settings go on the chip: operator slots, the timbre
// registers, the carrier level scaled by velocity, and the frequency.
#pragma once

#include <cstdint>

#include "platform/fmdrv/note_frequency.h"
#include "platform/fmdrv/opl_chip.h"
#include "platform/fmdrv/timbres.h"

namespace fmdrv {

constexpr int kVoiceCount = 9;

// Register groups, each indexed by operator slot (20h-F5h) or voice (A0h-C8h).
enum RegisterBase : uint16_t {
  kCharacterBase = 0x20,  // AM VIB EG KSR | multiplier
  kLevelBase = 0x40,      // KSL (2 bits) | total level (6 bits, 0 loudest)
  kAttackDecayBase = 0x60,
  kSustainReleaseBase = 0x80,
  kFnumberLowBase = 0xA0,
  kKeyBlockBase = 0xB0,
  kFeedbackBase = 0xC0,
  kWaveBase = 0xE0,
  kRhythmRegister = 0xBD,
};

uint8_t ModulatorSlot(int voice);
inline uint8_t CarrierSlot(int voice) { return uint8_t(ModulatorSlot(voice) + 3); }

// Writes 20h, 23h, 40h, 60h, 63h, 80h, 83h, E0h, E3h and C0h of a voice
// (offsets relative to its slots). The carrier level is left to note on.
void LoadVoiceTimbre(OplChip& chip, int voice, const Timbre& timbre);
// One operator of a drum: the modulator bytes (20h, 40h, 60h, 80h, E0h)
// of the timbre to slot.
void LoadOperator(OplChip& chip, uint8_t slot, const Timbre& timbre, bool carrier_bytes);

// The level byte for a note of velocity 1-127 from a record's level byte
// (KSL bits 6-7, level bits 0-5):
//   V = ((63 − T) × 255 + 128) >> 8,  level = (63 − ((V × (velocity | 80h)) >> 8)) | K
uint8_t ScaledLevel(uint8_t record_level, uint8_t velocity);

// A0h and B0h of the voice, key on or off (the register maps are drawn
// in voice_registers.cpp).
void WriteFrequency(OplChip& chip, int voice, NoteFrequency f, bool key_on);
// Rewrites B0h of the voice with the key-on bit cleared.
void KeyOff(OplChip& chip, int voice);

}  // namespace fmdrv
