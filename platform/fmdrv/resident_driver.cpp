// The resident FM driver: its register calls and its sound, timed in output samples.

#include "platform/fmdrv/resident_driver.h"

#include <algorithm>

namespace fmdrv {

ResidentDriver::ResidentDriver(int rate, const uint8_t* memory, RegisterListener listener)
    : ResidentDriver(rate, memory, nullptr, std::move(listener)) {}

ResidentDriver::ResidentDriver(int rate, const uint8_t* memory, std::unique_ptr<CaptureLog> capture)
    : ResidentDriver(rate, memory, std::move(capture), {}) {}

ResidentDriver::ResidentDriver(int rate, const uint8_t* memory, std::unique_ptr<CaptureLog> capture,
                               RegisterListener listener)
    : memory_(memory ? memory : machine::MemoryBytes()),
      capture_(std::move(capture)),
      chip_(rate, capture_ ? capture_->RegisterWriter() : std::move(listener)),
      voices_(chip_),
      sequencer_(voices_, status_, memory_) {
  Reset();
}

void ResidentDriver::SetDivisor(uint16_t divisor) {
  divisor_ = divisor;
  // The timer counts 65536 for a divisor of 0, as the PC's does.
  const uint64_t count = divisor == 0 ? 65536u : divisor;
  timer_period_ = uint64_t(chip_.rate()) * count;
  timer_sum_ %= timer_period_;
}

void ResidentDriver::Reset() {
  sequencer_.Halt();
  voices_.Reset();
  SetDivisor(kDefaultDivisor);
}

void ResidentDriver::Play(machine::Registers& r) {
  if (sequencer_.playing()) {
    r.ax = kAlreadyPlaying;
    return;
  }
  voices_.FreeAll();
  // The timer runs on from where it is, as the PC's does: the first tick
  // comes within one period, on average half a period after the call.
  ticks_since_play_ = 0;
  if (sequencer_.Start(machine::LinearAddress(r.dx, r.ax))) status_.Write(0xFF);
  r.ax = 0;
}

void ResidentDriver::Stop() {
  sequencer_.Halt();
  voices_.KeyOffAll();
  status_.Write(0);
}

void ResidentDriver::PlayNote(int channel, uint8_t key, uint8_t velocity, const Timbre& timbre) {
  voices_.NoteOnWithTimbre(channel, key, velocity, timbre);
  if (capture_) capture_->Flush();
}

void ResidentDriver::ReleaseNote(int channel, uint8_t key) {
  voices_.NoteOff(channel, key);
  if (capture_) capture_->Flush();
}

// The chip says when its sound has died away; with no music running,
// nothing writes to it before the program's next call.
bool ResidentDriver::Resting() const { return !sequencer_.playing() && chip_.resting(); }

void ResidentDriver::Pass(uint64_t frames) {
  if (!Resting()) {
    AudioSource::Pass(frames);
    return;
  }
  chip_.Pass(frames);
  // Ticks that fall due find no music to run, as in Render.
  timer_sum_ = (timer_sum_ + frames % timer_period_ * kTimerClock) % timer_period_;
}

void ResidentDriver::Render(int16_t* samples, int frames) {
  while (frames > 0) {
    // Up to the next timer tick, whose events take effect at its sample.
    const uint64_t until_tick = (timer_period_ - timer_sum_ + kTimerClock - 1) / kTimerClock;
    const int run = int(std::min<uint64_t>(uint64_t(frames), std::max<uint64_t>(until_tick, 1)));
    chip_.Generate(samples, run);
    samples += run;
    frames -= run;
    timer_sum_ += uint64_t(run) * kTimerClock;
    // A clock faster than the sample rate puts several ticks in one
    // sample: each of them runs, all stamped with that sample.
    while (timer_sum_ >= timer_period_) {
      timer_sum_ -= timer_period_;
      if (!sequencer_.playing()) continue;
      ++ticks_since_play_;
      // The end of the music block stops it as a call of Stop does.
      if (sequencer_.Tick()) Stop();
    }
  }
  if (capture_) capture_->Flush();
}

}  // namespace fmdrv
