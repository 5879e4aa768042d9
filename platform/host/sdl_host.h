// The host on a desktop: an SDL2 window showing the screen at a whole
// scale factor, the system pointer, the keyboard as PC codes, and an audio
// device that pulls sound from the FM driver.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/host/close_sequence.h"
#include "platform/host/host.h"

namespace host {

class SdlHost : public Host {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kAudioBlock = 512;  // frames: about 10 ms

  SdlHost();
  ~SdlHost() override;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  MouseState ReadMouse() override;
  void SetPointerVisible(bool visible) override;
  int AudioRate() const override { return kRate; }
  void SetAudioSource(AudioSource* source) override;
  void LockAudio() override;
  void UnlockAudio() override;
  void Shutdown() override;

 private:
  static void AudioCallback(void* self, Uint8* stream, int bytes);
  void OpenAudio();
  void RunSourceSilently();
  // Handles one event; true when it changed what the program sees.
  bool HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void Present();
  int WholeScaleForDesktop() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint64_t presented_version_ = ~uint64_t(0);
  SDL_AudioDeviceID audio_device_ = 0;
  AudioSource* source_ = nullptr;
  Uint64 silent_clock_ms_ = 0;
  std::vector<int16_t> discard_;
  MouseState state_;
  bool pointer_visible_ = false;
  bool closing_ = false;
  int idle_reads_ = 0;
  CloseSequence close_sequence_;
  bool shut_down_ = false;
};

}  // namespace host
