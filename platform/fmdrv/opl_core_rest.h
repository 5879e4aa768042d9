// Time for a resting OPL core: how far a run of output samples takes the
// core, and how its clocks move on without running it, exactly as running
// would have moved them.
#pragma once

#include <cstdint>

#include "platform/fmdrv/opl_core.h"

namespace fmdrv {

// Quiet enough to stop running: every operator's envelope has ended and
// no write waits in the core's buffer. Nothing of the core then changes
// but its clocks, its operators' phases and the 0 or -1 each faded
// operator gives, which the chip can work out without running it.
bool CoreIsQuiet(const opl3_chip& core);

// A skip is a whole number of these samples: every cycle of 1 to 8
// samples, and every one of 12 or 16, goes round whole in it.
constexpr uint64_t kSkipCycle = 1680;

// The core's own samples that frames output samples generate, and where
// its resampler stands after them.
struct CoreSteps {
  uint64_t samples = 0;
  int32_t resampler_count = 0;
};
CoreSteps CoreStepsFor(const opl3_chip& core, uint64_t frames);

// Whether a quiet core may skip its first `skip` samples of a span of
// `skip + window` without running them: after the skip the window is run,
// and every operator that feeds itself back must settle within it on what
// it would have given (see the definition for why it can).
bool CanSkip(const opl3_chip& core, uint64_t skip, uint64_t window);

// Moves a quiet core on by samples of its own without running it: the
// envelope clock, tremolo and vibrato, the noise register, every
// operator's phase and the write buffer's clock. Operator outputs are
// left as they were, for the window run afterwards to settle.
void SkipQuietSamples(opl3_chip& core, uint64_t samples);

}  // namespace fmdrv
