// The host in a web page: the screen on the page's canvas, the pointer and
// keys from the page's events, the sound through WebAudio. The program's
// blocking loop gives the browser its turn at every mouse read (the page is
// built with ASYNCIFY). The page's side is web/page.js.
#pragma once

#include "platform/host/host.h"

namespace host {

class WebHost : public Host {
 public:
  static constexpr int kRate = 48000;

  WebHost();
  ~WebHost() override;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  MouseState ReadMouse() override;
  void SetPointerVisible(bool visible) override;
  int AudioRate() const override { return kRate; }
  void SetAudioSource(AudioSource* source) override { source_ = source; }
  void LockAudio() override {}
  void UnlockAudio() override {}
  void Shutdown() override;

 private:
  AudioSource* source_ = nullptr;
  MouseState state_;
};

}  // namespace host
