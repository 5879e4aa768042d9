// The resident FM music driver: answers the register calls of its
// interrupt, and as the host's sound source plays the music block on the
// emulated chip, its timer counted in output samples.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/fmdrv/capture_log.h"
#include "platform/fmdrv/driver_interface.h"
#include "platform/fmdrv/opl_chip.h"
#include "platform/fmdrv/sequencer.h"
#include "platform/fmdrv/voices.h"
#include "platform/host/host.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/memory.h"

namespace fmdrv {

constexpr uint16_t kDefaultDivisor = 18643;  // 64 ticks per second

class ResidentDriver : public host::AudioSource {
 public:
  // A driver with its own chip at rate samples per second, in the reset
  // state. It reads music and instrument records from memory (1 MiB, the
  // machine's own unless another is given). listener hears every register
  // write from the chip's first (its 105h, then the reset's): a listener
  // added later misses those.
  explicit ResidentDriver(int rate, const uint8_t* memory = nullptr, RegisterListener listener = {});
  // The same writing its captures, opened beforehand: opl.log from the
  // chip's first write, fmdrv.log with every call.
  ResidentDriver(int rate, const uint8_t* memory, std::unique_ptr<CaptureLog> capture);

  // One call of the interrupt: BX = function, arguments and answer as the
  // driver's interface defines them.
  void Call(machine::Registers& registers);
  // The same with the registers given one by one; returns the answer in AX.
  uint16_t Call(uint16_t bx, uint16_t ax = 0, uint16_t cx = 0, uint16_t dx = 0);
  // Advances time by frames output samples, running the timer ticks due.
  void Render(int16_t* samples, int frames) override;
  // The sound rests: no music runs and the chip is at rest (see
  // OplChip::resting, the one rule for when the sound has died away).
  // Hosts and tools ask this and decide nothing of their own.
  bool Resting() const override;
  // While resting: the chip's clock and the timer move on as Render's
  // would, and nothing is made.
  void Pass(uint64_t frames) override;

  // Notes from outside the music (a keyboard played beside it): on a
  // melodic channel, with the timbre given, through the voices' own
  // allocation and velocity scaling, so they share the chip with the
  // music as its own notes do.
  void PlayNote(int channel, uint8_t key, uint8_t velocity, const Timbre& timbre);
  void ReleaseNote(int channel, uint8_t key);

  bool playing() const { return sequencer_.playing(); }
  // The instrument records in its memory were changed behind its back:
  // each voice loads its timbre anew at its next note.
  void ForgetLoadedTimbres() { voices_.ForgetLoadedTimbres(); }
  OplChip& chip() { return chip_; }
  // Timer ticks since the music started (for tests and tools).
  uint64_t ticks_since_play() const { return ticks_since_play_; }
  // Samples of one timer period: rate × divisor / 1193180 (not whole).
  uint16_t divisor() const { return divisor_; }

  // Closes the logs; false when they lost anything.
  bool FinishCapture() { return !capture_ || capture_->Close(); }

 private:
  void Reset();
  void Play(machine::Registers& r);
  void Stop();
  void SetDivisor(uint16_t divisor);

  ResidentDriver(int rate, const uint8_t* memory, std::unique_ptr<CaptureLog> capture, RegisterListener listener);

  const uint8_t* memory_;
  // Before the chip: it logs the chip's first write.
  std::unique_ptr<CaptureLog> capture_;
  OplChip chip_;
  Voices voices_;
  StatusByte status_;
  Sequencer sequencer_;
  uint16_t divisor_ = kDefaultDivisor;
  // The timer: 1193180 is added per output sample; a tick is due each
  // time the sum reaches rate × divisor.
  uint64_t timer_sum_ = 0;
  uint64_t timer_period_ = 0;
  uint64_t ticks_since_play_ = 0;
};

}  // namespace fmdrv
