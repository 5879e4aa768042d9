// What every host does between two mouse reads, in one place: when to
// present the screen, how long a read may wait, the sound's rest (quiet
// since when, the hold before the output is let go) and its clock while no
// output pulls, the close sequence with its one way out, the palette as
// RGB, and the output rate. The window and headless hosts are device
// backends under it: they pump their events, show pixels, open and close
// their output, and wait. The page's host is one too; its output is pushed
// rather than pulled, so it tells the wait when what it handed over runs
// low.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/screen.h"
#include "platform/host/close_sequence.h"
#include "platform/host/host.h"

namespace host {

// The output's sample rate, the same on every host (the driver's timing
// and every capture count in it).
constexpr int kOutputRate = 48000;

// The palette as the screen shows it: for each of the 16 entries its
// standard colour, as bytes and as 0xAARRGGBB.
std::array<std::array<uint8_t, 3>, 16> PaletteRgb();
std::array<uint32_t, 16> PaletteArgb();

// A present only when a pixel or the palette changed since the last one,
// and at most once a display refresh. A program that redraws the same
// pixels at every read (a press held in the file dialog) presents nothing.
class PresentPacer {
 public:
  void set_interval_ms(uint64_t ms) { interval_ms_ = ms; }
  // The screen must be shown again whatever it holds (exposed, resized).
  void ShowAgain() { shown_ = false; }
  // True when a present is due now: the caller presents and calls Presented.
  bool Due(uint64_t now_ms);
  void Presented(uint64_t now_ms);
  // Milliseconds until a present held back falls due; -1 when none is.
  int64_t DueInMs(uint64_t now_ms);

 private:
  bool Changed();
  bool shown_ = false;
  uint64_t version_ = 0;
  uint64_t presented_at_ms_ = 0;
  uint64_t interval_ms_ = 1000 / 60;
  gfx::Screen pixels_{};
  std::array<uint8_t, 16> palette_{};
};

// The sound's rest as a host with an output sees it: the source rests
// (its one rule, AudioSource::Resting), and once it has rested for
// kSoundKeptAfterRestMs the output may go until the next sound.
class SoundRest {
 public:
  explicit SoundRest(uint64_t hold_ms = kSoundKeptAfterRestMs) : hold_ms_(hold_ms) {}
  // At every read: whether the source rests now.
  void Observe(uint64_t now_ms, bool resting);
  bool OutputMayGo(uint64_t now_ms) const { return resting_ && now_ms - quiet_since_ms_ >= hold_ms_; }
  // Milliseconds until the output may go; -1 while the source sounds.
  int64_t DueInMs(uint64_t now_ms) const;

 private:
  uint64_t hold_ms_;
  bool resting_ = false;
  uint64_t quiet_since_ms_ = 0;
};

// The source's time while no output pulls it: at every read it is moved
// on by the wall-clock time that passed, passed over while it rests and
// rendered into nothing while it sounds (at most a second at once, so a
// process stopped for a while does not render minutes).
class SilentClock {
 public:
  void Start(uint64_t now_ms) { clock_ms_ = now_ms; }
  void CatchUp(AudioSource* source, uint64_t now_ms);

 private:
  uint64_t clock_ms_ = 0;
  std::vector<int16_t> discard_;
};

// How long a read may wait for the next event when nothing happened since
// the previous one. -1: until the next event, as an idle window does. A
// held button is no reason to read again: the program sees the same state
// until the pointer moves or the button is let go (the file dialog lists
// the folder anew at each of those readings).
struct WaitInputs {
  int64_t present_due_ms = -1;  // a present held back
  int64_t rest_due_ms = -1;     // the output let go after the rest
  int64_t title_due_ms = -1;    // a message in the title runs out
  int64_t output_due_ms = -1;   // a pushed output: what it was handed runs low
  bool sounding = false;        // the source does not rest: its end is noticed by reads
  int idle_reads = 0;           // reads in a row with nothing happening
};
int64_t WaitMs(const WaitInputs& inputs);
// The waits of the policy: a few milliseconds while something is due by
// reads, more once the program has been idle a while.
constexpr int64_t kIdleWaitMs = 5;
constexpr int64_t kLongIdleWaitMs = 50;
constexpr int kReadsBeforeLongWait = 40;

// The window closed: the clicks that end the program the normal way, and
// the one way out when it does not end (a message, then exit code 70).
class Closing {
 public:
  bool closing() const { return closing_; }
  void Close() { closing_ = true; }
  // The state of the next read once closing.
  MouseState Next();

 private:
  bool closing_ = false;
  CloseSequence sequence_;
};

}  // namespace host
