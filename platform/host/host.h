// What the machine runs on: a window with mouse, keyboard and sound, or a
// headless stand-in driven by a script. The machine's services (the mouse
// driver, the FM driver's sound) reach the host only through this
// interface; graphics reaches it only as its Display, and the host reads
// the screen through screen.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/display.h"

namespace host {

struct MouseState {
  uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int16_t x = 0;
  int16_t y = 0;
};

// The mouse contract every host keeps (ButtonQueue implements it):
// - A read reports the buttons and the pointer (screen pixels) as they are,
//   except that no change of the buttons is lost: the changes are reported
//   in the order they happened, each new state for kReadsPerButtonState
//   reads before the next change is reported, however quickly they came.
//   A click whose press and release both arrive between two reads is a
//   press for that many reads, then a release for that many.
// - Buttons that go down together, with none let go in between, are one
//   state (a chord).
// - While a state is being reported the pointer stays where the change
//   happened; otherwise a read reports where the pointer is.
// - A host that replays a script reports what the script's steps say,
//   read by read; its clicks keep the contract.
// Two reads because the program reads a press, then reads again to tell a
// left click from a chord; a release ends the handling at its first read
// and is still there for the read that waits for the next press.
constexpr int kReadsPerButtonState = 2;

// Produces the sound: the resident FM driver implements it. Render is
// called from the host's audio thread (SDL) or from the mouse read
// (headless); it must fill frames mono samples.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void Render(int16_t* samples, int frames) = 0;
  // True while the source is sure to give only silence until the program
  // calls it next: nothing plays and the last sound has died away. A host
  // may then stop pulling samples (and let its sound device go) until a
  // call leaves it otherwise.
  virtual bool Resting() const { return false; }
  // Time passes in silence: called only while Resting, it moves the
  // source's clock on as rendering frames of silence would, without
  // making them.
  virtual void Pass(uint64_t frames) {
    int16_t scratch[1024];
    for (; frames > 0; frames -= std::min<uint64_t>(frames, 1024))
      Render(scratch, int(std::min<uint64_t>(frames, 1024)));
  }
};

// How long a host with a sound output keeps it once the source rests (a
// note soon after starts without the output's opening delay) before it
// lets the output go until the next note.
constexpr int kSoundKeptAfterRestMs = 3000;

// OpenDisplay and CloseDisplay (from gfx::Display) switch the graphics
// mode's window on and off; opening fails without a display.
class Host : public gfx::Display {
 public:
  // The mouse driver's view, as the contract above says: pumps events,
  // shows the screen when it changed (at most once a display refresh),
  // and, when nothing happened, waits: until the next event when nothing
  // sounds and nothing else is due, else a little.
  virtual MouseState ReadMouse() = 0;
  virtual void SetPointerVisible(bool visible) = 0;

  // The output rate of the sound device, fixed for the run.
  virtual int AudioRate() const = 0;
  // Starts pulling sound from source (nullptr stops). The source lives
  // until the host ends.
  virtual void SetAudioSource(AudioSource* source) = 0;
  // Held while the program talks to the source, so that the audio
  // thread never renders half a driver call.
  virtual void LockAudio() = 0;
  virtual void UnlockAudio() = 0;

  // The end of the program: captures are written, windows closed.
  virtual void Shutdown() = 0;
};

// The host of this run, installed by the machine's reset. Asking before
// one is installed is a fault of the caller and ends the process.
Host& CurrentHost();
// Replaces the host (the machine's reset); the old one is shut down
// first, so its captures are written before the new one starts.
void SetHost(std::unique_ptr<Host> host);

// The folder where this run's captures go (screens, audio.wav, opl.log,
// fmdrv.log); empty when nothing is captured.
const std::string& CaptureDirectory();
void SetCaptureDirectory(const std::string& directory);

// Held for the lifetime of a driver call.
class AudioLock {
 public:
  AudioLock() { CurrentHost().LockAudio(); }
  ~AudioLock() { CurrentHost().UnlockAudio(); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;
};

}  // namespace host
