// The emulated OPL2 under the driver, with its clock in output samples.

#include "platform/fmdrv/opl_chip.h"

#include <adplug/nemuopl.h>

#include <algorithm>
#include <cstdlib>

namespace fmdrv {
namespace {
constexpr int kChunkFrames = 1024;
}  // namespace

OplChip::OplChip(int rate, RegisterListener listener)
    : rate_(rate), core_(std::make_unique<CNemuopl>(rate)), stereo_(kChunkFrames * 2) {
  if (listener) AddListener(std::move(listener));
  // Register 105h stays 0: the OPL3 core behaves as an OPL2 (one register
  // set, waveforms 0-3, both outputs carrying the same signal).
  Write(0x105, 0);
}

OplChip::~OplChip() = default;

void OplChip::Write(uint16_t reg, uint8_t value) {
  resting_ = false;
  silent_run_ = 0;
  core_->write(reg, value);
  if (reg < 0x100) shadow_[reg] = value;
  for (auto& listener : listeners_) listener(sample_position_, reg, value);
}

// Key-on is bit 5 of B0h-B8h; the drums sound while rhythm mode (BDh bit 5)
// is on and any of their bits 0-4 is set.
bool OplChip::NothingKeyedOn() const {
  for (int voice = 0; voice < 9; ++voice)
    if (shadow_[0xB0 + voice] & 0x20) return false;
  return !((shadow_[0xBD] & 0x20) && (shadow_[0xBD] & 0x1F));
}

void OplChip::Generate(int16_t* samples, int frames) {
  if (!sounding_ || resting_) {
    std::fill(samples, samples + frames, int16_t(0));
    sample_position_ += uint64_t(frames);
    return;
  }
  while (frames > 0) {
    const int n = std::min(frames, kChunkFrames);
    core_->update(stereo_.data(), n);
    // In OPL2 mode left and right are the same; the left side is the mono output.
    for (int i = 0; i < n; ++i) {
      samples[i] = stereo_[2 * i];
      silent_run_ = IsSilentSample(samples[i]) ? silent_run_ + 1 : 0;
    }
    samples += n;
    frames -= n;
    sample_position_ += uint64_t(n);
  }
  if (silent_run_ >= uint64_t(rate_ / 10) && NothingKeyedOn()) resting_ = true;
}

}  // namespace fmdrv
