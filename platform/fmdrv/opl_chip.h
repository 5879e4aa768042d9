// The emulated OPL2 under the driver: Nuked OPL3 left in OPL2 mode, with a
// clock in output samples so that every register write can be stamped with
// the sample at which it takes effect.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fmdrv {

struct OplCore;

// Told of every register write: output sample index, register, value.
using RegisterListener = std::function<void(uint64_t sample, uint16_t reg, uint8_t value)>;

// A released voice fades to a last flicker of one or two steps: that much
// counts as silence.
constexpr int kSilenceLevel = 2;
// An operator faded out still gives -1 in the negative half of its wave
// (the chip's negative zero), so a chip whose voices have all died away
// hums between 0 and -1 for each operator that sounded: down to -18 with
// all 18, never above 0. That residue is silence too.
constexpr int kFadedOperatorResidue = 18;
// True for a sample that is silence by the two rules above.
constexpr bool IsSilentSample(int sample) {
  return sample <= kSilenceLevel && sample >= -kSilenceLevel - kFadedOperatorResidue;
}

class OplChip {
 public:
  // listener, when given, is told of every write from the first: the
  // chip's own 105h at its making, then the driver's.
  explicit OplChip(int rate, RegisterListener listener = {});
  ~OplChip();
  OplChip(const OplChip&) = delete;
  OplChip& operator=(const OplChip&) = delete;

  int rate() const { return rate_; }
  // Output samples generated so far: the time stamp of the next write.
  uint64_t sample_position() const { return sample_position_; }

  void Write(uint16_t reg, uint8_t value);
  // The value last written to a register of the first set (0 before any).
  uint8_t Shadow(uint8_t reg) const { return shadow_[reg]; }
  // Generates frames mono samples and moves the clock on.
  void Generate(int16_t* samples, int frames);
  // While resting: the clock moves on as Generate's would; no sample is made.
  void Pass(uint64_t frames);

  void AddListener(RegisterListener listener) { listeners_.push_back(std::move(listener)); }
  // Off: Generate gives silence and only moves the clock (register logs
  // and note checks need the writes, not the sound).
  void set_sounding(bool on) { sounding_ = on; }
  // At rest: nothing keyed on and a tenth of a second of silence (every
  // sample IsSilentSample) since the last write. The chip then gives
  // exact zeros. Its core runs on until every envelope has ended, then
  // stops (a waiting editor costs no processor time; an operator let go
  // with release rate 0 never ends, and keeps it running); the next write
  // moves it on by the time it stood still, exactly as running would
  // have, so that what sounds after a rest is what a chip that never
  // rested gives. This is the one rule for when the sound has died away:
  // the driver's Resting and through it the hosts and the render tool
  // ask it.
  bool resting() const { return resting_; }
  // A voice or a drum is keyed on.
  bool keyed_on() const { return !NothingKeyedOn(); }
  // Resting with the core stopped.
  bool core_stopped() const { return stopped_; }

 private:
  int rate_;
  uint64_t sample_position_ = 0;
  bool sounding_ = true;
  bool NothingKeyedOn() const;
  void Rest(uint64_t frames);
  void Resume();
  bool resting_ = false;
  uint64_t silent_run_ = 0;  // silent samples in a row since the last write
  bool stopped_ = false;
  uint64_t stopped_frames_ = 0;  // output samples not run since the core stopped
  uint64_t quiet_since_ = 0;     // the core's own sample count when first seen quiet
  bool quiet_seen_ = false;
  std::unique_ptr<OplCore> core_;
  std::vector<int16_t> stereo_;
  uint8_t shadow_[256] = {};
  std::vector<RegisterListener> listeners_;
};

}  // namespace fmdrv
