// A voice's settings written to the chip: slots, timbre registers, level and frequency.

#include "platform/fmdrv/voice_registers.h"

namespace fmdrv {
namespace {
constexpr uint8_t kModulatorSlots[kVoiceCount] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr uint8_t kKeyOnBit = 0x20;
}  // namespace

uint8_t ModulatorSlot(int voice) { return kModulatorSlots[voice]; }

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

void WriteFrequency(OplChip& chip, int voice, NoteFrequency f, bool key_on) {
  chip.Write(kFnumberLowBase + voice, uint8_t(f.fnumber & 0xFF));
  chip.Write(kKeyBlockBase + voice, uint8_t((key_on ? kKeyOnBit : 0) | (f.block << 2) | ((f.fnumber >> 8) & 0x03)));
}

void KeyOff(OplChip& chip, int voice) {
  chip.Write(kKeyBlockBase + voice, uint8_t(chip.Shadow(uint8_t(kKeyBlockBase + voice)) & ~kKeyOnBit));
}

}  // namespace fmdrv
