// The headless host: scripted mouse, virtual time and captured output.

#include "platform/host/headless_host.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/graphics/screen.h"
#include "platform/host/capture_fault.h"
#include "platform/host/png_file.h"
#include "platform/host/wav_file.h"
#include "platform/machine/dos.h"

namespace host {

HeadlessHost::HeadlessHost(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

MouseState HeadlessHost::ReadMouse() {
  AdvanceOneMillisecond();
  if (closing_) {
    if (close_sequence_.reads() >= kCloseReadLimit) {
      std::fprintf(stderr, "headless host: the program did not end after its window was closed\n");
      std::fflush(stderr);
      Shutdown();
      std::_Exit(70);
    }
    state_ = close_sequence_.Next(state_);
    return state_;
  }
  if (wait_left_ > 0) {
    --wait_left_;
    return state_;
  }
  // Every step holds for one read, a click's press and release for two
  // each; a wait holds for its milliseconds.
  while (next_step_ < steps_.size()) {
    const ScriptStep& step = steps_[next_step_++];
    switch (step.kind) {
      case ScriptStep::kMove:
        state_.x = int16_t(step.x);
        state_.y = int16_t(step.y);
        return state_;
      case ScriptStep::kPress:
        state_ = MouseState{step.buttons, int16_t(step.x), int16_t(step.y)};
        wait_left_ = step.reads - 1;
        return state_;
      case ScriptStep::kRelease:
        state_.buttons = 0;
        wait_left_ = step.reads - 1;
        return state_;
      case ScriptStep::kKeys: dos::PushKeyCodes(step.keys); return state_;
      case ScriptStep::kShot: TakeShot(step.name); return state_;
      case ScriptStep::kWait:
        if (step.milliseconds == 0) continue;
        wait_left_ = step.milliseconds - 1;
        return state_;
      case ScriptStep::kClose: next_step_ = steps_.size(); break;
    }
  }
  // The script is over: the window is closed.
  closing_ = true;
  state_ = close_sequence_.Next(state_);
  return state_;
}

void HeadlessHost::AdvanceOneMillisecond() {
  ++milliseconds_;
  constexpr int kFrames = kRate / 1000;
  int16_t block[kFrames] = {};
  if (source_) source_->Render(block, kFrames);
  rendered_frames_ += kFrames;
  // Kept only for audio.wav: a run without captures stays the same size
  // however long it runs.
  if (!CaptureDirectory().empty()) audio_.insert(audio_.end(), block, block + kFrames);
}

void HeadlessHost::TakeShot(const std::string& name) const {
  const std::string& directory = CaptureDirectory();
  if (directory.empty()) return;
  const std::string path = directory + "/" + name + ".png";
  errno = 0;
  if (!WriteScreenPng(path, gfx::Pixels(), gfx::Palette())) ReportCaptureFault(path, errno);
}

void HeadlessHost::Shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  const std::string& directory = CaptureDirectory();
  if (directory.empty()) return;
  const std::string path = directory + "/audio.wav";
  errno = 0;
  if (!WriteWavFile(path, audio_, kRate)) ReportCaptureFault(path, errno);
}

}  // namespace host
