// The host in a web page: the screen on the page's canvas, the pointer and
// keys from the page's events, the sound through WebAudio, and the song
// under the editor through the page's controls (its title, time played,
// Play and keep); the computer keyboard and Web MIDI play the instrument
// on screen. The program's blocking loop gives the browser its turn
// at every mouse read (the page is built with ASYNCIFY). The page's half
// is web/module_setup.js.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host/button_queue.h"
#include "platform/host/host.h"
#include "platform/host/host_core.h"
#include "platform/host/keys_before_clicks.h"
#include "platform/host/piano_keys.h"
#include "platform/host/song_controls.h"

namespace host {

class WebHost : public Host {
 public:
  // Frames rendered at a time, and how far ahead of what the page has
  // played they are handed to it while sound plays: four blocks, so that a
  // late timer of the browser does not starve the output.
  static constexpr int kAudioBlock = 256;
  static constexpr int kAudioLead = 4 * kAudioBlock;

  WebHost();
  ~WebHost() override;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  MouseState ReadMouse() override;
  void SetPointerVisible(bool visible) override;
  int AudioRate() const override { return kOutputRate; }
  void SetAudioSource(AudioSource* source) override;
  void LockAudio() override;
  void UnlockAudio() override;
  void Shutdown() override;

 private:
  // The sound's state as this host sees the page's AudioContext.
  enum class Sound {
    kOff,       // not running (not yet allowed, or taken away): time runs by the wall clock
    kStarting,  // asked to resume after a rest; the note waits for it
    kRunning,   // playing what is handed to it
    kResting,   // suspended after silence; the source is quiet until its next call
  };

  static uint64_t NowMs();
  void PumpAudio();
  void FeedOutput();
  void FeedNewSound();
  void RestAudioWhenQuiet();
  int64_t OutputDueMs() const;
  int64_t WaitMs(SongControls* song, uint64_t now_ms);
  // The pointer as the page reports it, in screen pixels.
  struct PagePointer {
    uint16_t buttons = 0;
    int x = 0;
    int y = 0;
  };
  void TakePointer(const PagePointer& pointer);
  // Takes the page's events; true when one changed what the program sees.
  bool TakeEvents();
  void Present(uint64_t now_ms);
  void ShowSong(SongControls& song);
  bool PlayPianoKey(const char* code, bool repeat);
  void ReleasePianoKey(const char* code);
  void ShowKeys();

  bool display_open_ = false;
  PresentPacer present_;
  ButtonQueue buttons_;
  KeysBeforeClicks keys_before_clicks_;
  std::optional<PagePointer> held_pointer_;  // a button change behind unread keys
  Closing closing_;
  int idle_reads_ = 0;
  uint64_t last_yield_ms_ = 0;

  AudioSource* source_ = nullptr;
  Sound sound_ = Sound::kOff;
  int64_t pushed_frames_ = 0;    // handed to the page, in its output's frames
  bool rested_when_fed_ = true;  // the source rested when the output was last fed
  bool new_sound_due_ = false;   // a driver call started a sound the output has not been fed
  SoundRest sound_rest_;
  uint64_t starting_since_ms_ = 0;
  SilentClock silent_clock_;
  std::vector<int16_t> block_;
  bool shut_down_ = false;

  // What the page shows of the song under the editor.
  uint64_t shown_title_version_ = 0;
  bool shown_playing_ = false;
  int shown_seconds_ = -1;

  // The computer keyboard's piano, and the octave the page shows.
  PianoKeys piano_;
  uint64_t shown_piano_version_ = ~uint64_t(0);
};

}  // namespace host
