// The emulated OPL2 under the driver, with its clock in output samples.

#include "platform/fmdrv/opl_chip.h"

#include <algorithm>
#include <cstdlib>

#include "platform/fmdrv/opl_core.h"
#include "platform/fmdrv/opl_core_rest.h"

namespace fmdrv {
namespace {
constexpr int kChunkFrames = 1024;
// A core quiet this many of its samples has settled into the cycles the
// skip of a rest relies on (each at most 16 samples long, and entered
// within as many).
constexpr uint64_t kSettledSamples = 16;
// The core's own samples run for real at the end of a rest, after the
// rest of it is skipped: enough for every operator's sign to settle (a
// phase that steps by other than whole quarter waves stays on a half-wave
// boundary for at most 512 samples; the skip goes round the others'
// cycles whole).
constexpr uint64_t kResumeWindow = 2048;
}  // namespace

OplChip::OplChip(int rate, RegisterListener listener)
    : rate_(rate), core_(std::make_unique<OplCore>()), stereo_(kChunkFrames * 2) {
  OPL3_Reset(&core_->state, uint32_t(rate));
  if (listener) AddListener(std::move(listener));
  // Register 105h stays 0: the OPL3 core behaves as an OPL2 (one register
  // set, waveforms 0-3, both outputs carrying the same signal).
  Write(0x105, 0);
}

OplChip::~OplChip() = default;

void OplChip::Write(uint16_t reg, uint8_t value) {
  if (stopped_) Resume();
  resting_ = false;
  quiet_seen_ = false;
  silent_run_ = 0;
  OPL3_WriteRegBuffered(&core_->state, reg, value);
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
    if (sounding_) Rest(uint64_t(frames));
    sample_position_ += uint64_t(frames);
    return;
  }
  while (frames > 0) {
    const int n = std::min(frames, kChunkFrames);
    OPL3_GenerateStream(&core_->state, stereo_.data(), uint32_t(n));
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

void OplChip::Pass(uint64_t frames) {
  if (sounding_ && resting_) Rest(frames);
  sample_position_ += frames;
}

// The time of a rest: the core runs on (its sound unheard) until every
// envelope has ended and it has been quiet a few samples; from then on
// the time is only counted, for Resume.
void OplChip::Rest(uint64_t frames) {
  if (stopped_) {
    stopped_frames_ += frames;
    return;
  }
  while (frames > 0) {
    const uint64_t n = std::min<uint64_t>(frames, kChunkFrames);
    OPL3_GenerateStream(&core_->state, stereo_.data(), uint32_t(n));
    frames -= n;
    if (!CoreIsQuiet(core_->state)) continue;
    const uint64_t now = core_->state.writebuf_samplecnt;
    if (!quiet_seen_) {
      quiet_seen_ = true;
      quiet_since_ = now;
    } else if (now - quiet_since_ >= kSettledSamples) {
      stopped_ = true;
      stopped_frames_ = frames;
      return;
    }
  }
}

// Brings a stopped core to where running it through the rest would have:
// the most of the rest skipped by its counting rules, the end run for
// real so that every operator's output is the one it would give.
void OplChip::Resume() {
  opl3_chip& core = core_->state;
  const CoreSteps steps = CoreStepsFor(core, stopped_frames_);
  stopped_ = false;
  stopped_frames_ = 0;
  uint64_t run = steps.samples;
  if (run > kResumeWindow + kSkipCycle) {
    const uint64_t skip = (run - kResumeWindow) / kSkipCycle * kSkipCycle;
    // Otherwise an operator's feedback could not be settled in the window:
    // the whole rest is run.
    if (CanSkip(core, skip, run - skip)) {
      SkipQuietSamples(core, skip);
      run -= skip;
    }
  }
  // As the resampler runs the core: the last two samples are kept.
  for (; run > 0; --run) {
    core.oldsamples[0] = core.samples[0];
    core.oldsamples[1] = core.samples[1];
    OPL3_Generate(&core, core.samples);
  }
  core.samplecnt = steps.resampler_count;
}

}  // namespace fmdrv
