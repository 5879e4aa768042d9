// A voice's settings written to the chip: slots, timbre registers, level and frequency.

#include "platform/fmdrv/voice_registers.h"

namespace fmdrv {
namespace {

// The OPL2's 18 operators sit at slot offsets 00h-15h, in three groups of
// six with a gap of two after each (06h, 07h, 0Eh, 0Fh name none). A
// voice pairs one operator of a group with the one three slots on:
//
//   voice      0    1    2    3    4    5    6    7    8
//   modulator  00h  01h  02h  08h  09h  0Ah  10h  11h  12h
//   carrier    03h  04h  05h  0Bh  0Ch  0Dh  13h  14h  15h
//
// In rhythm mode voices 6-8 become the drums: bass drum both operators of
// voice 6 (10h, 13h), hi-hat 11h, tom 12h, snare 14h, cymbal 15h.
constexpr uint8_t kModulatorSlots[kVoiceCount] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr uint8_t kKeyOnBit = 0x20;

}  // namespace

uint8_t ModulatorSlot(int voice) { return kModulatorSlots[voice]; }

// Operator registers, at base + slot (so 20h-35h, 40h-55h, ... E0h-F5h):
//
//   20h+  x------- AM: tremolo (depth from BDh bit 7)
//         -x------ VIB: vibrato (depth from BDh bit 6)
//         --x----- EG type: 1 holds the sustain level while the key is on
//         ---x---- KSR: envelope rates scale with the key
//         ----xxxx multiplier of the voice's frequency (0 = one half)
//   40h+  xx------ KSL: level falls with the key (0, 3, 1.5, 6 dB/octave)
//         --xxxxxx total level, an attenuation of 0.75 dB a step (0 loudest)
//   60h+  xxxx---- attack rate
//         ----xxxx decay rate
//   80h+  xxxx---- sustain level, an attenuation of 3 dB a step
//         ----xxxx release rate
//   E0h+  ------xx waveform (0 sine, 1 half sine, 2 abs sine, 3 quarter
//                  sine); needs register 01h bit 5
//
// and one per voice, at C0h + voice (C0h-C8h):
//
//   C0h+  ----xxx- feedback of the modulator into itself (0 none)
//         -------x connection: 0 the modulator drives the carrier (FM),
//                  1 both sound side by side (additive)
void LoadVoiceTimbre(OplChip& chip, int voice, const Timbre& t) {
  const uint8_t mod = ModulatorSlot(voice);
  const uint8_t car = CarrierSlot(voice);
  chip.Write(kCharacterBase + mod, t[kModCharacter]);
  chip.Write(kCharacterBase + car, t[kCarCharacter]);
  chip.Write(kLevelBase + mod, t[kModLevel]);
  chip.Write(kAttackDecayBase + mod, t[kModAttackDecay]);
  chip.Write(kAttackDecayBase + car, t[kCarAttackDecay]);
  chip.Write(kSustainReleaseBase + mod, t[kModSustainRelease]);
  chip.Write(kSustainReleaseBase + car, t[kCarSustainRelease]);
  chip.Write(kWaveBase + mod, t[kModWave]);
  chip.Write(kWaveBase + car, t[kCarWave]);
  chip.Write(kFeedbackBase + voice, t[kFeedbackConnection]);
}

void LoadOperator(OplChip& chip, uint8_t slot, const Timbre& t, bool carrier_bytes) {
  const int side = carrier_bytes ? 1 : 0;
  chip.Write(kCharacterBase + slot, t[kModCharacter + side]);
  chip.Write(kLevelBase + slot, t[kModLevel + side]);
  chip.Write(kAttackDecayBase + slot, t[kModAttackDecay + side]);
  chip.Write(kSustainReleaseBase + slot, t[kModSustainRelease + side]);
  chip.Write(kWaveBase + slot, t[kModWave + side]);
}

uint8_t ScaledLevel(uint8_t record_level, uint8_t velocity) {
  const unsigned level_bits = record_level & 0x3F;
  const unsigned ksl_bits = record_level & 0xC0;
  const unsigned volume = ((63 - level_bits) * 255 + 128) >> 8;
  const unsigned scaled = (volume * (velocity | 0x80u)) >> 8;
  return uint8_t((63 - scaled) | ksl_bits);
}

// Frequency registers, one pair per voice (A0h-A8h, B0h-B8h):
//
//   A0h+  xxxxxxxx F-number bits 0-7
//   B0h+  --x----- key on: 0 to 1 starts the envelope, 1 to 0 releases it
//         ---xxx-- block (octave, 0-7)
//         ------xx F-number bits 8-9
//
// The voice sounds at F-number × 49716 Hz / 2^(20 − block).
void WriteFrequency(OplChip& chip, int voice, NoteFrequency f, bool key_on) {
  chip.Write(kFnumberLowBase + voice, uint8_t(f.fnumber & 0xFF));
  chip.Write(kKeyBlockBase + voice, uint8_t((key_on ? kKeyOnBit : 0) | (f.block << 2) | ((f.fnumber >> 8) & 0x03)));
}

void KeyOff(OplChip& chip, int voice) {
  chip.Write(kKeyBlockBase + voice, uint8_t(chip.Shadow(uint8_t(kKeyBlockBase + voice)) & ~kKeyOnBit));
}

}  // namespace fmdrv
