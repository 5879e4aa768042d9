// The headless host: scripted mouse, virtual time and captured output.

#include "platform/host/headless_host.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/graphics/screen.h"
#include "platform/host/capture_fault.h"
#include "platform/host/png_file.h"
#include "platform/host/song_controls.h"
#include "platform/host/wav_file.h"
#include "platform/machine/dos.h"

namespace host {

HeadlessHost::HeadlessHost(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

MouseState HeadlessHost::ReadMouse() {
  AdvanceOneMillisecond();
  SongControls* song = CurrentSongControls();
  if (song) song->BetweenReads(milliseconds_);
  if (closing_.closing()) return state_ = closing_.Next();
  if (wait_left_ > 0) {
    --wait_left_;
    return state_ = mouse_.Read();
  }
  // A click (or a step held for several reads) is seen through before the
  // next step runs.
  if (mouse_.Busy()) return state_ = mouse_.Read();
  // Every other step holds for one read, a press or release for the reads
  // it names; a wait holds for its milliseconds.
  while (next_step_ < steps_.size()) {
    const ScriptStep& step = steps_[next_step_++];
    switch (step.kind) {
      case ScriptStep::kMove: mouse_.Move(step.x, step.y); return state_ = mouse_.Read();
      case ScriptStep::kPress:
        mouse_.Hold(MouseState{step.buttons, int16_t(step.x), int16_t(step.y)}, step.reads);
        return state_ = mouse_.Read();
      case ScriptStep::kRelease:
        mouse_.Hold(MouseState{0, state_.x, state_.y}, step.reads);
        return state_ = mouse_.Read();
      case ScriptStep::kClick:
        // A press and its release between two reads, as a host sees a
        // quick click: the contract makes it a press and a release.
        mouse_.Change(step.buttons, step.x, step.y);
        mouse_.Change(0, step.x, step.y);
        return state_ = mouse_.Read();
      case ScriptStep::kKeys: dos::PushKeyCodes(step.keys); return state_ = mouse_.Read();
      case ScriptStep::kShot: TakeShot(step.name); return state_ = mouse_.Read();
      case ScriptStep::kSong:
        if (song) RunSongStep(*song, step.name);
        return state_ = mouse_.Read();
      case ScriptStep::kNote:
        if (song && step.velocity > 0)
          song->NoteOn(step.key, step.velocity);
        else if (song)
          song->NoteOff(step.key);
        return state_ = mouse_.Read();
      case ScriptStep::kWait:
        if (step.milliseconds == 0) continue;
        wait_left_ = step.milliseconds - 1;
        return state_ = mouse_.Read();
      case ScriptStep::kClose: next_step_ = steps_.size(); break;
    }
  }
  // The script is over: the window is closed.
  closing_.Close();
  return state_ = closing_.Next();
}

void HeadlessHost::RunSongStep(SongControls& song, const std::string& what) {
  if (what == "play")
    song.Play();
  else if (what == "stop")
    song.Stop();
  else
    song.Keep();
}

void HeadlessHost::AdvanceOneMillisecond() {
  ++milliseconds_;
  constexpr int kFrames = kOutputRate / 1000;
  int16_t block[kFrames] = {};
  // A resting source only has its clock moved on: the millisecond is
  // silence, as the source itself says.
  if (source_ && source_->Resting())
    source_->Pass(kFrames);
  else if (source_)
    source_->Render(block, kFrames);
  rendered_frames_ += kFrames;
  // Streamed to audio.wav, never kept: the run stays the same size however
  // long it runs.
  if (CaptureDirectory().empty()) return;
  StartAudioCapture();
  if (audio_file_.is_open() && audio_file_.error() == 0 && !audio_file_.Append(block, kFrames))
    ReportCaptureFault(AudioPath(), audio_file_.error());
}

std::string HeadlessHost::AudioPath() const { return CaptureDirectory() + "/audio.wav"; }

void HeadlessHost::StartAudioCapture() {
  if (audio_started_) return;
  audio_started_ = true;
  if (!audio_file_.Open(AudioPath(), kOutputRate)) ReportCaptureFault(AudioPath(), audio_file_.error());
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
  if (CaptureDirectory().empty()) return;
  // A run that never read the mouse still leaves its (empty) audio.wav.
  StartAudioCapture();
  if (audio_file_.is_open() && !audio_file_.Close()) ReportCaptureFault(AudioPath(), audio_file_.error());
}

}  // namespace host
