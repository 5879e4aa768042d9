#include "platform/fmdrv/opl_chip.h"

#include <adplug/nemuopl.h>

#include <algorithm>

namespace fmdrv {
namespace {
constexpr int kChunkFrames = 1024;
}

OplChip::OplChip(int rate) : rate_(rate), core_(std::make_unique<CNemuopl>(rate)), stereo_(kChunkFrames * 2) {
  // Register 105h stays 0: the OPL3 core behaves as an OPL2 (one register
  // set, waveforms 0-3, both outputs carrying the same signal).
  core_->write(0x105, 0);
}

OplChip::~OplChip() = default;

void OplChip::Write(uint16_t reg, uint8_t value) {
  core_->write(reg, value);
  if (reg < 0x100) shadow_[reg] = value;
  for (auto& listener : listeners_) listener(sample_position_, reg, value);
}

void OplChip::Generate(int16_t* samples, int frames) {
  if (!sounding_) {
    std::fill(samples, samples + frames, int16_t(0));
    sample_position_ += uint64_t(frames);
    return;
  }
  while (frames > 0) {
    const int n = std::min(frames, kChunkFrames);
    core_->update(stereo_.data(), n);
    // In OPL2 mode left and right are the same; the left side is the mono output.
    for (int i = 0; i < n; ++i) samples[i] = stereo_[2 * i];
    samples += n;
    frames -= n;
    sample_position_ += uint64_t(n);
  }
}

}  // namespace fmdrv
