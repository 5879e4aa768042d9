// The policy every host keeps between two mouse reads.

#include "platform/host/host_core.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/machine/dos.h"

namespace host {
namespace {

// At most this much sound is made for nothing at one read.
constexpr uint64_t kMostSilentRunMs = 1000;
constexpr int kExitNotEnded = 70;

}  // namespace

std::array<std::array<uint8_t, 3>, 16> PaletteRgb() {
  std::array<std::array<uint8_t, 3>, 16> rgb{};
  const auto& palette = gfx::Palette();
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = gfx::StandardRgb(palette[i]);
  return rgb;
}

std::array<uint32_t, 16> PaletteArgb() {
  std::array<uint32_t, 16> argb{};
  const auto rgb = PaletteRgb();
  for (size_t i = 0; i < argb.size(); ++i)
    argb[i] = 0xFF000000u | uint32_t(rgb[i][0]) << 16 | uint32_t(rgb[i][1]) << 8 | rgb[i][2];
  return argb;
}

// The version moves on with every drawing call; only a pixel or a palette
// entry that differs from what was shown makes a present.
bool PresentPacer::Changed() {
  if (!shown_) return true;
  if (gfx::ScreenVersion() == version_) return false;
  if (gfx::Pixels() != pixels_ || gfx::Palette() != palette_) return true;
  version_ = gfx::ScreenVersion();  // redrawn as it was: nothing to show
  return false;
}

bool PresentPacer::Due(uint64_t now_ms) {
  if (!Changed()) return false;
  return presented_at_ms_ == 0 || now_ms - presented_at_ms_ >= interval_ms_ || !shown_;
}

void PresentPacer::Presented(uint64_t now_ms) {
  shown_ = true;
  version_ = gfx::ScreenVersion();
  pixels_ = gfx::Pixels();
  palette_ = gfx::Palette();
  presented_at_ms_ = now_ms == 0 ? 1 : now_ms;
}

int64_t PresentPacer::DueInMs(uint64_t now_ms) {
  if (!Changed()) return -1;
  const uint64_t due = presented_at_ms_ + interval_ms_;
  return now_ms >= due ? 0 : int64_t(due - now_ms);
}

void SoundRest::Observe(uint64_t now_ms, bool resting) {
  if (!resting || !resting_) quiet_since_ms_ = now_ms;
  resting_ = resting;
}

int64_t SoundRest::DueInMs(uint64_t now_ms) const {
  if (!resting_) return -1;
  const uint64_t due = quiet_since_ms_ + hold_ms_;
  return now_ms >= due ? 0 : int64_t(due - now_ms);
}

void SilentClock::CatchUp(AudioSource* source, uint64_t now_ms) {
  const uint64_t elapsed = now_ms > clock_ms_ ? now_ms - clock_ms_ : 0;
  clock_ms_ = now_ms;
  if (!source || elapsed == 0) return;
  if (source->Resting()) {
    source->Pass(elapsed * kOutputRate / 1000);
    return;
  }
  discard_.resize(kOutputRate / 10);
  for (int frames = int(std::min(elapsed, kMostSilentRunMs) * kOutputRate / 1000); frames > 0;) {
    const int run = std::min(frames, int(discard_.size()));
    source->Render(discard_.data(), run);
    frames -= run;
  }
}

int64_t WaitMs(const WaitInputs& in) {
  int64_t wait = -1;
  auto due_in = [&wait](int64_t ms) {
    if (ms < 0) return;
    if (wait < 0 || ms < wait) wait = ms;
  };
  due_in(in.present_due_ms);
  due_in(in.rest_due_ms);
  due_in(in.title_due_ms);
  due_in(in.output_due_ms);
  if (in.sounding) due_in(in.idle_reads > kReadsBeforeLongWait ? kLongIdleWaitMs : kIdleWaitMs);
  return wait;
}

MouseState Closing::Next() {
  if (sequence_.reads() >= kCloseReadLimit) {
    std::fputs("klangformer: the program did not end after its window was closed\n", stderr);
    // The normal end's hooks still run: the host's captures, kept songs.
    dos::EndProgram(kExitNotEnded);
  }
  return sequence_.Next();
}

}  // namespace host
