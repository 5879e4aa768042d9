// Time for a resting OPL core, worked out from the chip's own counting
// rules instead of run sample by sample.
//
// Once every envelope has ended, a sample of the core changes only:
//   - its 16-bit envelope clock (one a sample), the tremolo position (one
//     step each 64 samples, 210 steps a cycle) and the vibrato position
//     (one step each 1024 samples, 8 a cycle);
//   - its noise register, a 23-bit shift register stepped once a sample;
//   - each operator's phase, by a step set by its frequency, its multiple
//     and, with vibrato, the vibrato position;
//   - the write buffer's clock;
//   - what each operator gives: at an ended envelope nothing but its sign,
//     0 or, for a sine in its negative half, -1.
// The first five have closed forms (below). The last is left to a short
// window run for real at the end of the rest: an operator gives the same
// sign in the window as on a core that never stopped, except where it
// feeds itself back, since its input is then its own last two outputs. Its
// phase decides the sign alone wherever it is not on a half-wave boundary
// (the -1 of the feedback cannot move it across), so two such samples in a
// row settle it. An operator whose phase steps by whole quarter waves may
// meet the boundary every second sample and never settle so; but its
// state (the quarter its phase is in, its last two outputs) takes at most
// 16 values, so its sign repeats in a cycle of at most 16 samples, a whole
// number of the phase's own cycle of 1, 2 or 4. A skip of a multiple of
// 1680 goes round every such cycle whole.

#include "platform/fmdrv/opl_core_rest.h"

#include <algorithm>
#include <array>

namespace fmdrv {
namespace {

constexpr int kEnvelopeOff = 0;         // the envelope state of an ended operator
constexpr uint16_t kPending = 0x200;    // marks a write still waiting in the buffer
constexpr int kResamplerOne = 1 << 10;  // one output sample in the resampler's count
constexpr uint64_t kTremoloSteps = 210;
constexpr uint64_t kTremoloPeriod = 64;
constexpr uint64_t kVibratoSteps = 8;
constexpr uint64_t kVibratoPeriod = 1024;
// The last samples of the window must be exact ones: the resampler keeps
// two and the right output lags one behind.
constexpr uint64_t kExactTail = 4;

// Frequency multiples, doubled (the chip's ½, 1, 2, … 10, 10, 12, 12, 15, 15).
constexpr uint8_t kDoubledMultiple[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};

// The phase an operator adds in one sample at a vibrato position.
uint32_t PhaseStep(const opl3_slot& op, unsigned vibrato_position, unsigned vibrato_shift) {
  uint16_t number = op.channel->f_num;
  if (op.reg_vib) {
    // Vibrato bends the F-number by its top three bits: not at positions
    // 0 and 4, half of it at the odd ones, down in the second half.
    int bend = (number >> 7) & 7;
    if ((vibrato_position & 3) == 0)
      bend = 0;
    else if (vibrato_position & 1)
      bend >>= 1;
    bend >>= vibrato_shift;
    if (vibrato_position & 4) bend = -bend;
    number = uint16_t(number + bend);
  }
  const uint32_t base = (uint32_t(number) << op.channel->block) >> 1;
  return (base * kDoubledMultiple[op.reg_mult]) >> 1;
}

// Samples of a run of n spent at each vibrato position, from where the
// core stands: the position moves on after each sample whose clock ends
// in 1023.
std::array<uint64_t, kVibratoSteps> SamplesAtVibratoPositions(const opl3_chip& core, uint64_t n) {
  std::array<uint64_t, kVibratoSteps> at{};
  const uint64_t into = core.timer % kVibratoPeriod;
  uint64_t position = core.vibpos;
  const uint64_t first = std::min<uint64_t>(n, kVibratoPeriod - into);
  at[position] += first;
  n -= first;
  const uint64_t blocks = n / kVibratoPeriod;
  for (uint64_t& samples : at) samples += blocks / kVibratoSteps * kVibratoPeriod;
  for (uint64_t i = 0; i < blocks % kVibratoSteps; ++i) at[(position + 1 + i) % kVibratoSteps] += kVibratoPeriod;
  at[(position + 1 + blocks) % kVibratoSteps] += n % kVibratoPeriod;
  return at;
}

// How many samples of n starting at clock `clock` end a period (clock
// ending in period - 1).
uint64_t PeriodsEnded(uint64_t clock, uint64_t n, uint64_t period) { return (clock % period + n) / period; }

// The noise register as a map of 23 bits: column i is where bit i goes.
using NoiseMap = std::array<uint32_t, 23>;

uint32_t Apply(const NoiseMap& map, uint32_t bits) {
  uint32_t out = 0;
  for (size_t i = 0; i < map.size(); ++i)
    if (bits >> i & 1) out ^= map[i];
  return out;
}

NoiseMap After(const NoiseMap& second, const NoiseMap& first) {
  NoiseMap both{};
  for (size_t i = 0; i < both.size(); ++i) both[i] = Apply(second, first[i]);
  return both;
}

// n steps of the noise register, by squaring its one-step map.
uint32_t NoiseAfter(uint32_t noise, uint64_t n) {
  NoiseMap step{};
  for (size_t i = 0; i < step.size(); ++i) {
    const uint32_t bit = uint32_t(1) << i;
    // The low bit, when set, taps 0x800302 before the shift.
    step[i] = (bit & 1) ? (bit ^ 0x800302u) >> 1 : bit >> 1;
  }
  NoiseMap total{};
  for (size_t i = 0; i < total.size(); ++i) total[i] = uint32_t(1) << i;
  for (; n != 0; n >>= 1) {
    if (n & 1) total = After(step, total);
    step = After(step, step);
  }
  return Apply(total, noise);
}

// The operators whose sign is their own feedback's: a sine (the one
// wave of the first four with a negative half) fed its last two outputs.
bool FeedsItselfBack(const opl3_slot& op) { return op.mod == &op.fbmod && op.channel->fb != 0 && op.reg_wf == 0; }

bool OffBoundary(uint32_t phase) { return ((phase >> 9) & 0x1FF) != 0; }

// Whether op's sign settles within the window that follows a skip.
bool SettlesInWindow(const opl3_chip& core, const opl3_slot& op, uint64_t skip, uint64_t window) {
  std::array<uint32_t, kVibratoSteps> steps{};
  for (unsigned v = 0; v < kVibratoSteps; ++v) steps[v] = PhaseStep(op, v, core.vibshift);
  bool quarter_waves_only = true;
  for (uint32_t step : steps) quarter_waves_only = quarter_waves_only && step == steps[0] && (step & 0x1FFFF) == 0;
  if (quarter_waves_only) return skip % kSkipCycle == 0;

  const auto at = SamplesAtVibratoPositions(core, skip);
  uint32_t phase = op.pg_phase;
  for (unsigned v = 0; v < kVibratoSteps; ++v) phase += uint32_t(at[v]) * steps[v];
  const uint64_t clock = core.timer + skip;
  const uint64_t position = core.vibpos + PeriodsEnded(core.timer, skip, kVibratoPeriod);
  int in_a_row = 0;
  for (uint64_t j = 0; j + kExactTail < window; ++j) {
    phase += steps[(position + PeriodsEnded(clock, j, kVibratoPeriod)) % kVibratoSteps];
    in_a_row = OffBoundary(phase) ? in_a_row + 1 : 0;
    if (in_a_row == 2) return true;
  }
  return false;
}

}  // namespace

bool CoreIsQuiet(const opl3_chip& core) {
  if (core.newm) return false;  // only the first four waves are worked out
  if (core.writebuf[core.writebuf_cur].reg & kPending) return false;
  for (const opl3_slot& op : core.slot)
    if (op.key != 0 || op.eg_gen != kEnvelopeOff) return false;
  return true;
}

CoreSteps CoreStepsFor(const opl3_chip& core, uint64_t frames) {
  // Each output sample first runs the core while its count reaches the
  // ratio (taking the ratio off each time), then adds one output sample.
  CoreSteps steps;
  const uint64_t count = uint64_t(core.samplecnt);
  const uint64_t ratio = uint64_t(core.rateratio);
  if (frames == 0) {
    steps.resampler_count = core.samplecnt;
    return steps;
  }
  steps.samples = (count + kResamplerOne * (frames - 1)) / ratio;
  steps.resampler_count = int32_t(count + kResamplerOne * frames - ratio * steps.samples);
  return steps;
}

bool CanSkip(const opl3_chip& core, uint64_t skip, uint64_t window) {
  if (!CoreIsQuiet(core) || window < kExactTail + 2) return false;
  for (const opl3_slot& op : core.slot)
    if (FeedsItselfBack(op) && !SettlesInWindow(core, op, skip, window)) return false;
  return true;
}

void SkipQuietSamples(opl3_chip& core, uint64_t samples) {
  if (samples == 0) return;
  const auto at = SamplesAtVibratoPositions(core, samples);
  for (opl3_slot& op : core.slot) {
    uint32_t phase = op.pg_phase;
    for (unsigned v = 0; v < kVibratoSteps; ++v) phase += uint32_t(at[v]) * PhaseStep(op, v, core.vibshift);
    op.pg_phase = phase;
  }
  const uint64_t clock = core.timer;
  core.tremolopos = uint8_t((core.tremolopos + PeriodsEnded(clock, samples, kTremoloPeriod)) % kTremoloSteps);
  const unsigned from_peak = core.tremolopos < kTremoloSteps / 2 ? core.tremolopos : kTremoloSteps - core.tremolopos;
  core.tremolo = uint8_t(from_peak >> core.tremoloshift);
  core.vibpos = uint8_t((core.vibpos + PeriodsEnded(clock, samples, kVibratoPeriod)) % kVibratoSteps);
  core.timer = uint16_t(clock + samples);
  core.noise = NoiseAfter(core.noise, samples);
  core.writebuf_samplecnt += samples;
}

}  // namespace fmdrv
