// A host without window or sound device, for tests: the mouse follows a
// script, time is virtual (one millisecond per mouse read), and what the
// program shows and plays is captured as files.
#pragma once

#include <vector>

#include "platform/host/button_queue.h"
#include "platform/host/host.h"
#include "platform/host/host_core.h"
#include "platform/host/script.h"
#include "platform/host/song_controls.h"
#include "platform/host/wav_file.h"

namespace host {

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(std::vector<ScriptStep> steps);

  bool OpenDisplay() override { return true; }
  void CloseDisplay() override {}
  MouseState ReadMouse() override;
  void SetPointerVisible(bool visible) override { pointer_visible_ = visible; }
  int AudioRate() const override { return kOutputRate; }
  void SetAudioSource(AudioSource* source) override { source_ = source; }
  void LockAudio() override {}
  void UnlockAudio() override {}
  void Shutdown() override;

  bool pointer_visible() const { return pointer_visible_; }
  uint64_t milliseconds() const { return milliseconds_; }
  // Every frame the sound source rendered (written to audio.wav while
  // captures are on, never kept).
  uint64_t rendered_frames() const { return rendered_frames_; }

 private:
  void AdvanceOneMillisecond();
  void TakeShot(const std::string& name) const;
  static void RunSongStep(SongControls& song, const std::string& what);
  std::string AudioPath() const;
  void StartAudioCapture();

  std::vector<ScriptStep> steps_;
  size_t next_step_ = 0;
  int wait_left_ = 0;
  Closing closing_;
  ButtonQueue mouse_;
  MouseState state_;
  bool pointer_visible_ = false;
  AudioSource* source_ = nullptr;
  WavWriter audio_file_;
  bool audio_started_ = false;
  uint64_t rendered_frames_ = 0;
  uint64_t milliseconds_ = 0;
  bool shut_down_ = false;
};

}  // namespace host
