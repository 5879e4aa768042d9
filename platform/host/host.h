// What the machine runs on: a window with mouse, keyboard and sound, or a
// headless stand-in driven by a script. The machine's services (graphics
// init and close, the mouse driver, the FM driver's sound) reach the host
// only through this interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace host {

struct MouseState {
  uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int16_t x = 0;
  int16_t y = 0;
};

// Produces the sound: the resident FM driver implements it. Render is
// called from the host's audio thread (SDL) or from the mouse read
// (headless); it must fill frames mono samples.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void Render(int16_t* samples, int frames) = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Graphics mode on and off. Opening fails without a display.
  virtual bool OpenDisplay() = 0;
  virtual void CloseDisplay() = 0;

  // The mouse driver's view: pumps events, shows the screen when it
  // changed, and waits a little when nothing happened.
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

// The host of this run, chosen by KLANGFORMER_HOST (default: the window).
Host& CurrentHost();
// Replaces the host (tests, tools); the old one is shut down.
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
