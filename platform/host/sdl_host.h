// The host on a desktop: an SDL2 window showing the screen at a whole
// scale factor, the system pointer, the keyboard as PC codes, and an audio
// device that pulls sound from the FM driver.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host/button_queue.h"
#include "platform/host/host.h"
#include "platform/host/host_core.h"
#include "platform/host/keys_before_clicks.h"
#include "platform/host/midi_input.h"
#include "platform/host/piano_keys.h"

namespace host {

// The PC key that a key press gives when it gives no text: a control
// character (Enter 13, Backspace 8, Tab 9, Escape 27) or an extended key,
// read as 0 and then its scan code (Del 83, Ins 82, Home 71, End 79, PgUp
// 73, PgDn 81, arrows 72/75/77/80, F1-F10 59-68). Printable characters
// arrive as text and become their code page 437 codes. False for a key
// that gives nothing.
struct PcKey {
  bool extended = false;
  uint8_t code = 0;  // the character code, or the scan code when extended
};
bool PcKeyOfPress(SDL_Keycode key, PcKey& pc);

class SdlHost : public Host {
 public:
  static constexpr int kAudioBlock = 256;  // frames: about 5 ms
  // The source says when its sound rests; the device is kept this much
  // longer, and then let go until the next note.
  static constexpr Uint32 kDefaultAudioRestMs = kSoundKeptAfterRestMs;

  explicit SdlHost(Uint32 audio_rest_ms = kDefaultAudioRestMs);
  ~SdlHost() override;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  MouseState ReadMouse() override;
  void SetPointerVisible(bool visible) override;
  int AudioRate() const override { return kOutputRate; }
  void SetAudioSource(AudioSource* source) override;
  void LockAudio() override;
  void UnlockAudio() override;
  void Shutdown() override;

  // The sound device has been let go while quiet.
  // (Atomic: a bench asks from a thread of its own.)
  bool audio_resting() const { return audio_resting_; }

 private:
  static void AudioCallback(void* self, Uint8* stream, int bytes);
  void OpenAudio();
  void SayNoSoundDevice();
  void RestAudioWhenQuiet();
  void RunSourceSilently();
  bool SourceResting();
  // Handles one event; true when it changed what the program sees.
  bool HandleEvent(const SDL_Event& event);
  bool TakeEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  bool HandleHostKey(const SDL_KeyboardEvent& key);
  bool HandlePianoKey(const SDL_KeyboardEvent& key);
  bool HandlePianoKeyUp(const SDL_KeyboardEvent& key);
  bool SwallowPianoText();
  void OpenMidi();
  bool DeliverMidi();
  void ShowTitle();
  void Present();
  void WaitForEvent();
  int WholeScaleForDesktop() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  PresentPacer present_;
  SDL_AudioDeviceID audio_device_ = 0;
  // The device was let go while quiet; the next sound brings it back.
  std::atomic<bool> audio_resting_{false};
  bool said_no_sound_device_ = false;
  SoundRest sound_rest_;
  AudioSource* source_ = nullptr;
  SilentClock silent_clock_;
  // What the program sees, and the button changes it has still to see.
  ButtonQueue mouse_;
  MouseState state_;
  bool pointer_visible_ = false;
  Closing closing_;
  int idle_reads_ = 0;
  // A button event waiting behind keys the program has still to read;
  // the events after it wait in SDL's queue.
  std::optional<SDL_Event> held_click_;
  KeysBeforeClicks keys_before_clicks_;
  bool shut_down_ = false;
  uint64_t shown_title_version_ = 0;
  // The computer keyboard's piano; the text of a key it took is dropped.
  PianoKeys piano_;
  uint64_t shown_piano_version_ = 0;
  bool swallow_text_ = false;
  // MIDI in, opened with the window.
  std::unique_ptr<MidiInput> midi_;
  bool midi_opened_ = false;
};

}  // namespace host
