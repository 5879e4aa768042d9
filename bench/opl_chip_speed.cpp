// The emulated chip's speed on its own: nine voices held on a sustained
// sound, generated in 256-frame blocks as the hosts ask for them, printed
// as seconds of sound made per second. Built natively and for node (the
// web preset), so that the same emulator is timed in both.
//   opl_chip_speed [SECONDS_OF_SOUND] (60)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/fmdrv/opl_chip.h"
#include "platform/fmdrv/voice_registers.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 256;

// Nine voices keyed on at once, each a frequency-modulated sound that
// holds while keyed (sustained envelopes), a different note each.
void KeyOnNineVoices(fmdrv::OplChip& chip) {
  chip.Write(0x01, 0x20);  // waveform select on
  for (int voice = 0; voice < fmdrv::kVoiceCount; ++voice) {
    const uint8_t modulator = fmdrv::ModulatorSlot(voice);
    const uint8_t carrier = fmdrv::CarrierSlot(voice);
    chip.Write(uint16_t(fmdrv::kCharacterBase + modulator), 0x21);  // sustained, multiplier 1
    chip.Write(uint16_t(fmdrv::kCharacterBase + carrier), 0x21);
    chip.Write(uint16_t(fmdrv::kLevelBase + modulator), 0x10);
    chip.Write(uint16_t(fmdrv::kLevelBase + carrier), 0x00);
    chip.Write(uint16_t(fmdrv::kAttackDecayBase + modulator), 0xF2);
    chip.Write(uint16_t(fmdrv::kAttackDecayBase + carrier), 0xF2);
    chip.Write(uint16_t(fmdrv::kSustainReleaseBase + modulator), 0x24);
    chip.Write(uint16_t(fmdrv::kSustainReleaseBase + carrier), 0x24);
    chip.Write(uint16_t(fmdrv::kWaveBase + modulator), 0x01);
    chip.Write(uint16_t(fmdrv::kFeedbackBase + voice), 0x0C);  // feedback 6, FM
    const int fnumber = 0x157 + 24 * voice;
    chip.Write(uint16_t(fmdrv::kFnumberLowBase + voice), uint8_t(fnumber & 0xFF));
    chip.Write(uint16_t(fmdrv::kKeyBlockBase + voice), uint8_t(0x20 | (4 << 2) | (fnumber >> 8)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: opl_chip_speed [SECONDS_OF_SOUND]\n");
    return 64;
  }
  std::vector<int16_t> block(kBlock);
  const auto blocks = long(seconds * kRate / kBlock);
  for (int run = 1; run <= 3; ++run) {
    fmdrv::OplChip chip(kRate);
    KeyOnNineVoices(chip);
    long non_zero = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long n = 0; n < blocks; ++n) {
      chip.Generate(block.data(), kBlock);
      non_zero += block[0] != 0;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double made = double(blocks) * kBlock / kRate;
    std::printf("run %d: %.1f s of sound in %.3f s: %.1f s per s (%ld of %ld blocks sounding)\n", run, made, elapsed,
                made / elapsed, non_zero, blocks);
  }
}
