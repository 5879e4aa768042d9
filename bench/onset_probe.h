// The window host with a probe on its sound, for the benches: the time the
// first sounding sample after a press is rendered, on the bench's clock.
// A bench arms the probe (onset_wanted) just before it presses; the audio
// thread notes the onset and disarms it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/host/sdl_host.h"

namespace bench {

inline std::atomic<bool> onset_wanted{false};
inline std::atomic<int64_t> onset_ns{0};
// The last block rendered was all silence (a note before has died away).
inline std::atomic<bool> last_block_silent{true};

inline int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The host's sound, noting when the first sounding sample after a press
// is rendered.
class OnsetProbe : public host::AudioSource {
 public:
  explicit OnsetProbe(host::AudioSource* source) : source_(source) {}
  void Render(int16_t* samples, int frames) override {
    const int64_t start = NowNs();
    source_->Render(samples, frames);
    bool silent = true;
    for (int i = 0; i < frames && silent; ++i) silent = samples[i] == 0;
    last_block_silent = silent;
    if (!onset_wanted) return;
    for (int i = 0; i < frames; ++i)
      if (samples[i] != 0) {
        onset_ns = start + int64_t(i) * 1'000'000'000 / host::kOutputRate;
        onset_wanted = false;
        return;
      }
  }
  bool Resting() const override { return source_->Resting(); }

 private:
  host::AudioSource* source_;
};

class ProbedHost : public host::SdlHost {
 public:
  explicit ProbedHost(Uint32 rest_ms) : SdlHost(rest_ms) {}
  // The old probe goes only once the audio thread has been handed the new
  // one (under the host's audio lock): it may be rendering until then.
  void SetAudioSource(host::AudioSource* source) override {
    std::unique_ptr<OnsetProbe> probe = source ? std::make_unique<OnsetProbe>(source) : nullptr;
    SdlHost::SetAudioSource(probe.get());
    probe_ = std::move(probe);
  }

 private:
  std::unique_ptr<OnsetProbe> probe_;
};

}  // namespace bench
