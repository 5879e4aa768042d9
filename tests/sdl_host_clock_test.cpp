// The window host keeps its sound source's time from the wall clock while
// no device pulls the sound: rendering it for nothing while it sounds, only
// moving its clock on while it rests (after a rest the next note starts at
// its right time).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/host/sdl_host.h"

namespace {

class CountingSource : public host::AudioSource {
 public:
  void Render(int16_t* samples, int frames) override {
    std::fill(samples, samples + frames, int16_t(0));
    rendered += uint64_t(frames);
  }
  bool Resting() const override { return resting; }
  void Pass(uint64_t frames) override { passed += frames; }

  bool resting = true;
  uint64_t rendered = 0;
  uint64_t passed = 0;
};

using Clock = std::chrono::steady_clock;

uint64_t FramesIn(Clock::duration d) {
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) * host::kOutputRate / 1000;
}

TEST(HostSdlClockTest, WithoutADeviceTheSourceKeepsTheWallClocksTime) {
  // No such driver: the host has no sound device, as on a machine without one.
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string driver_before = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  host::SdlHost window_host;
  testing::internal::GetCapturedStderr();
  CountingSource source;
  // The host's clock and the test's each count whole milliseconds, so
  // they may part by up to a millisecond each way.
  constexpr uint64_t kSlack = 2 * host::kOutputRate / 1000;

  // Resting: the clock moves on, nothing is made, also when the program
  // talks to the source.
  Clock::time_point outer = Clock::now();
  window_host.SetAudioSource(&source);
  Clock::time_point inner = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  window_host.ReadMouse();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  Clock::duration slept = Clock::now() - inner;
  window_host.LockAudio();
  window_host.UnlockAudio();
  EXPECT_EQ(source.rendered, 0u);
  EXPECT_GE(source.passed + kSlack, FramesIn(slept));
  EXPECT_LE(source.passed, FramesIn(Clock::now() - outer) + kSlack);

  // Sounding: the reads render the time that passed.
  source.resting = false;
  const uint64_t passed = source.passed;
  window_host.ReadMouse();
  inner = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  slept = Clock::now() - inner;
  window_host.ReadMouse();
  EXPECT_EQ(source.passed, passed);
  // The host renders at most a second of missed time at once, so a
  // machine stalled longer than that asks for no more.
  EXPECT_GE(source.rendered + kSlack, FramesIn(std::min<Clock::duration>(slept, std::chrono::seconds(1))));
  window_host.SetAudioSource(nullptr);
  if (before)
    setenv("SDL_AUDIODRIVER", driver_before.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
