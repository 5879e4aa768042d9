// The web page's host: the C++ half. Every call into the page goes to
// Module.host, which web/module_setup.js makes.

#include "platform/host/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "platform/graphics/screen.h"
#include "platform/host/midi_messages.h"
#include "platform/host/page_keys.h"
#include "platform/host/page_piano_keys.h"
#include "platform/host/song_controls.h"
#include "platform/machine/dos.h"

// clang-format off
EM_JS(int, kf_open_display, (), { return Module.host.openDisplay() ? 1 : 0; });
EM_JS(void, kf_close_display, (), { Module.host.closeDisplay(); });
EM_JS(void, kf_present, (const uint8_t* pixels, const uint8_t* rgb), { Module.host.present(pixels, rgb); });
EM_JS(void, kf_set_pointer_visible, (int visible), { Module.host.setPointerVisible(visible != 0); });
EM_JS(void, kf_event_kinds, (const char* names), {
  Module.host.eventKinds = {};
  UTF8ToString(names).split(',').forEach(function (name, kind) { if (name) Module.host.eventKinds[name] = kind; });
});
EM_JS(int, kf_take_event, (int32_t* fields, char* name, char* code, int capacity), {
  return Module.host.takeEvent(fields, name, code, capacity);
});
EM_ASYNC_JS(void, kf_wait, (int milliseconds), { await Module.host.wait(milliseconds); });
EM_JS(double, kf_audio_played, (), { return Module.host.audioPlayed(); });
EM_JS(void, kf_audio_push, (const int16_t* samples, int frames), { Module.host.audioPush(samples, frames); });
EM_JS(void, kf_audio_suspend, (), { Module.host.audioSuspend(); });
EM_JS(void, kf_audio_resume, (), { Module.host.audioResume(); });
EM_JS(int, kf_audio_resting, (), { return Module.host.audioResting() ? 1 : 0; });
EM_JS(void, kf_program_ending, (), { Module.host.programEnding(); });
EM_JS(void, kf_show_title, (const char* title), { Module.host.showTitle(UTF8ToString(title)); });
EM_JS(void, kf_show_song, (int playing, int seconds), { Module.host.showSong(playing != 0, seconds); });
EM_JS(void, kf_song_kept, (const char* message), { Module.host.songKept(UTF8ToString(message)); });
EM_JS(void, kf_show_keys, (const char* label), { Module.host.showKeys(UTF8ToString(label)); });
// clang-format on

namespace host {
namespace {

// The kinds of event the page hands over, and their names below: the page
// queues events by name, and the module's half numbers them from the names
// this host hands it at its start.
enum PageEvent {
  kNoEvent = 0,
  kPointer = 1,  // fields: buttons, x, y (screen pixels)
  // A key pressed: the piano's when its place (code, the DOM key code)
  // is one of the piano's and the piano takes it, else the program's.
  kKeyName = 2,    // name: the DOM key name; fields: -, repeat
  kCharacter = 3,  // fields: the Unicode code point, repeat
  kClose = 4,      // the page asks the program to end (as a closed window)
  kExposed = 5,    // the canvas was shown again or resized
  // The page's controls of the song under the editor, the host's own: the
  // program never sees them.
  kSongPlayOrStop = 6,
  kSongKeep = 7,
  kKeyUp = 8,         // code: the DOM key code
  kKeysLost = 9,      // the page lost the keyboard: every key is up
  kMidiMessage = 10,  // fields: status, first and second data byte
};
// Their names as the page queues them, by number.
constexpr const char* kPageEventNames[] = {
    "",         "pointer", "keyName",  "character",   "close", "exposed", "songPlayOrStop",
    "songKeep", "keyUp",   "keysLost", "midiMessage",
};
static_assert(std::size(kPageEventNames) == kMidiMessage + 1, "a name for every kind");

// The names as one list, a kind's name at the place of its number.
std::string PageEventNameList() {
  std::string list = kPageEventNames[0];
  for (size_t kind = 1; kind < std::size(kPageEventNames); ++kind) list += std::string(",") + kPageEventNames[kind];
  return list;
}

// While the output runs, what was handed to it is topped up once half of
// it has played; a resting source is kept up with it as often.
constexpr int64_t kFeedEveryMs = int64_t(WebHost::kAudioLead) * 1000 / 2 / kOutputRate;
// A busy program still lets the browser run this often (events, painting).
constexpr uint64_t kYieldEveryMs = 8;
// A resume the browser does not grant in this time counts as no sound.
constexpr uint64_t kStartingLimitMs = 250;

}  // namespace

// The page's AudioContext outlives a run: one suspended by the run before
// (its end, or its rest) is resting, and the first note brings it back.
WebHost::WebHost() : block_(kAudioBlock) {
  kf_event_kinds(PageEventNameList().c_str());
  silent_clock_.Start(NowMs());
  if (kf_audio_resting() != 0) sound_ = Sound::kResting;
}

uint64_t WebHost::NowMs() { return uint64_t(emscripten_get_now()); }

WebHost::~WebHost() { Shutdown(); }

bool WebHost::OpenDisplay() {
  display_open_ = kf_open_display() != 0;
  present_.ShowAgain();
  return display_open_;
}

void WebHost::CloseDisplay() {
  if (!display_open_) return;
  display_open_ = false;
  kf_close_display();
}

void WebHost::SetPointerVisible(bool visible) { kf_set_pointer_visible(visible ? 1 : 0); }

void WebHost::SetAudioSource(AudioSource* source) {
  source_ = source;
  silent_clock_.Start(NowMs());
}

void WebHost::Present(uint64_t now_ms) {
  present_.Presented(now_ms);
  std::array<uint8_t, 16 * 3> rgb{};
  const auto colours = PaletteRgb();
  for (size_t i = 0; i < colours.size(); ++i) std::copy(colours[i].begin(), colours[i].end(), rgb.begin() + 3 * i);
  kf_present(gfx::Pixels().data(), rgb.data());
}

// A key of the piano's rows or octave keys, while the editor's screen is
// up; then the program sees neither the key nor its text.
bool WebHost::PlayPianoKey(const char* code, bool repeat) {
  SongControls* song = CurrentSongControls();
  const PagePianoKey key = PianoKeyOfCode(code);
  return song && piano_.Down(key.id, key.key, repeat, *song);
}

void WebHost::ReleasePianoKey(const char* code) {
  SongControls* song = CurrentSongControls();
  if (song) piano_.Up(PianoKeyOfCode(code).id, *song);
}

void WebHost::ShowKeys() {
  if (piano_.version() == shown_piano_version_) return;
  shown_piano_version_ = piano_.version();
  kf_show_keys(piano_.Label().c_str());
}

void WebHost::TakePointer(const PagePointer& pointer) {
  if (pointer.buttons == buttons_.LatestButtons())
    buttons_.Move(pointer.x, pointer.y);
  else
    buttons_.Change(pointer.buttons, pointer.x, pointer.y);
}

// Takes the page's events in order. A button change behind keys the
// program has still to read is held back, and the events after it stay
// in the page's queue behind it.
bool WebHost::TakeEvents() {
  bool happened = false;
  int32_t fields[3] = {};
  // DOM names and codes are short ASCII words ("ArrowRight", "NumpadSubtract").
  constexpr int kWordCapacity = 32;
  char name[kWordCapacity] = {};
  char code[kWordCapacity] = {};
  while (!held_pointer_) {
    const int kind = kf_take_event(fields, name, code, kWordCapacity);
    if (kind == kNoEvent) break;
    happened = true;
    switch (kind) {
      case kPointer: {
        const PagePointer pointer{uint16_t(fields[0] & 7), std::clamp(int(fields[1]), 0, gfx::kScreenWidth - 1),
                                  std::clamp(int(fields[2]), 0, gfx::kScreenHeight - 1)};
        if (pointer.buttons != buttons_.LatestButtons() && keys_before_clicks_.MustWait())
          held_pointer_ = pointer;
        else
          TakePointer(pointer);
        break;
      }
      case kKeyName: {
        if (PlayPianoKey(code, fields[1] != 0)) break;
        PageKey key;
        if (!PageKeyOfName(name, key)) break;
        if (key.extended)
          dos::PushExtendedKey(key.code);
        else
          dos::PushKey(key.code);
        break;
      }
      case kCharacter:
        if (!PlayPianoKey(code, fields[1] != 0)) dos::PushKey(PageKeyOfCharacter(char32_t(fields[0])));
        break;
      case kKeyUp: ReleasePianoKey(code); break;
      case kKeysLost:
        if (SongControls* song = CurrentSongControls()) piano_.AllUp(*song);
        break;
      case kMidiMessage:
        if (SongControls* song = CurrentSongControls())
          PlayMidiMessage(uint8_t(fields[0]), uint8_t(fields[1]), uint8_t(fields[2]), *song);
        break;
      case kClose: closing_.Close(); break;
      case kExposed: present_.ShowAgain(); break;
      case kSongPlayOrStop:
        if (SongControls* song = CurrentSongControls()) song->PlayOrStop();
        break;
      case kSongKeep: {
        SongControls* song = CurrentSongControls();
        kf_song_kept(song ? song->Keep().c_str() : "");
        break;
      }
      default: break;
    }
  }
  FeedNewSound();
  return happened;
}

// Keeps the page's output a lead of frames ahead of what it has played
// while the source sounds. Silence is not handed over (the page plays
// nothing as silence): a resting source only has its clock moved on to
// the output's, so a new note waits behind no queued silence. Frames the
// page played while a sounding source handed it nothing (the tab was held
// up, say) are rendered and dropped, so the driver's time stays the
// output's and a late note is not played later still; a sound that began
// since the last rest is not cut, it starts with the next frames.
void WebHost::FeedOutput() {
  new_sound_due_ = false;
  if (!source_) return;
  const auto played = int64_t(kf_audio_played());
  if (played < 0) return;
  const bool resting = source_->Resting();
  if (pushed_frames_ < played) {
    if (resting) {
      source_->Pass(uint64_t(played - pushed_frames_));
    } else if (!rested_when_fed_) {
      for (int64_t frames = played - pushed_frames_; frames > 0;) {
        const int run = int(std::min<int64_t>(frames, kAudioBlock));
        source_->Render(block_.data(), run);
        frames -= run;
      }
    }
    pushed_frames_ = played;
  }
  rested_when_fed_ = resting;
  if (resting) return;
  while (pushed_frames_ - played < kAudioLead) {
    source_->Render(block_.data(), kAudioBlock);
    kf_audio_push(block_.data(), kAudioBlock);
    pushed_frames_ += kAudioBlock;
  }
}

void WebHost::FeedNewSound() {
  if (new_sound_due_ && sound_ == Sound::kRunning) FeedOutput();
}

// Follows the page's AudioContext, and feeds it while it runs. Without
// running output the source keeps its time by the wall clock.
void WebHost::PumpAudio() {
  const uint64_t now = NowMs();
  const double played_now = kf_audio_played();
  if (played_now >= 0 && sound_ != Sound::kRunning) {
    sound_ = Sound::kRunning;
    pushed_frames_ = int64_t(played_now);
    rested_when_fed_ = true;
    sound_rest_.Observe(now, false);
  } else if (played_now < 0 && sound_ == Sound::kRunning) {
    sound_ = Sound::kOff;  // suspended by the browser
    silent_clock_.Start(now);
  }
  switch (sound_) {
    case Sound::kResting: silent_clock_.CatchUp(source_, now); return;
    case Sound::kStarting:
      // The note that asked for the output waits for it.
      if (now - starting_since_ms_ < kStartingLimitMs) {
        silent_clock_.Start(now);
        return;
      }
      sound_ = Sound::kOff;
      [[fallthrough]];
    case Sound::kOff: silent_clock_.CatchUp(source_, now); return;
    case Sound::kRunning: FeedOutput(); return;
  }
}

// An AudioContext that runs costs the page its audio thread's wake-ups
// even for silence: after the hold of rest the context is suspended.
void WebHost::RestAudioWhenQuiet() {
  if (sound_ != Sound::kRunning) return;
  const uint64_t now = NowMs();
  sound_rest_.Observe(now, !source_ || source_->Resting());
  if (!sound_rest_.OutputMayGo(now)) return;
  kf_audio_suspend();
  sound_ = Sound::kResting;
  silent_clock_.Start(now);
}

// Before a driver call a resting source's clock catches up with the
// output's (or the wall clock's), so a note after a rest starts at its
// right time.
void WebHost::LockAudio() {
  if (source_ && source_->Resting()) PumpAudio();
}

// A driver call that starts a sound is fed to a running context once the
// calls around it are made: at the end of the events that made them, or
// at the program's next read. Every call of a burst (the notes of a
// chord, a song and the notes held under it) then lands on the same
// frame. A resting context is brought back.
void WebHost::UnlockAudio() {
  if (sound_ == Sound::kRunning && rested_when_fed_ && source_ && !source_->Resting()) new_sound_due_ = true;
  if (sound_ != Sound::kResting || !source_ || source_->Resting()) return;
  kf_audio_resume();
  sound_ = Sound::kStarting;
  starting_since_ms_ = NowMs();
}

// When the running output has played half of what it was handed. The
// wait begins after the read's own work (events, drawing), so this counts
// from what is still queued, not from the feed. A resting source hands
// nothing over; the reads still keep it up with the output every
// kFeedEveryMs: a rest's first stretch still runs the chip (until its
// envelopes have ended), and a note must not wait behind a long stretch
// of that.
int64_t WebHost::OutputDueMs() const {
  const double played = kf_audio_played();
  if (!source_ || source_->Resting() || played < 0) return kFeedEveryMs;
  const int64_t queued = pushed_frames_ - int64_t(played);
  return std::max<int64_t>(0, (queued - kAudioLead / 2) * 1000 / kOutputRate);
}

// What the wait must not pass: the host core's policy, with this host's
// pushed output, topped up while it sounds and watched while it starts.
int64_t WebHost::WaitMs(SongControls* song, uint64_t now_ms) {
  const bool sounding = source_ && !source_->Resting();
  WaitInputs wait;
  wait.present_due_ms = display_open_ ? present_.DueInMs(now_ms) : -1;
  wait.rest_due_ms = sound_ == Sound::kRunning ? sound_rest_.DueInMs(now_ms) : -1;
  if (song) wait.title_due_ms = song->TitleDueInMs(now_ms);
  if (sound_ == Sound::kRunning) wait.output_due_ms = OutputDueMs();
  if (sound_ == Sound::kStarting) wait.output_due_ms = kIdleWaitMs;
  wait.sounding = sounding;
  wait.idle_reads = idle_reads_;
  return host::WaitMs(wait);
}

// The page's title, button and time follow the song under the editor;
// each is handed over only when it changed.
void WebHost::ShowSong(SongControls& song) {
  if (song.title_version() != shown_title_version_) {
    shown_title_version_ = song.title_version();
    kf_show_title(song.Title().c_str());
  }
  // The time played stands once the music stops (its notes ring out).
  const bool playing = song.playing();
  const int seconds = playing || shown_playing_ ? int(song.seconds_played()) : shown_seconds_;
  if (playing != shown_playing_ || seconds != shown_seconds_) {
    shown_playing_ = playing;
    shown_seconds_ = seconds;
    kf_show_song(playing ? 1 : 0, seconds);
  }
}

MouseState WebHost::ReadMouse() {
  PumpAudio();
  RestAudioWhenQuiet();
  keys_before_clicks_.ReadStarts();
  bool happened = false;
  if (held_pointer_ && keys_before_clicks_.MayGo()) {
    TakePointer(*held_pointer_);
    held_pointer_.reset();
    happened = true;
  }
  happened |= TakeEvents();
  SongControls* song = CurrentSongControls();
  const uint64_t now = NowMs();
  if (song) {
    song->BetweenReads(now);
    FeedNewSound();
    ShowSong(*song);
    ShowKeys();
  }
  // At most one present a display refresh, and a present is no input: a
  // program that redraws at every read still waits between reads.
  if (display_open_ && present_.Due(now)) Present(now);
  // States still to be reported, and keys still to be read, count as
  // something happening: no wait.
  happened |= buttons_.Busy() || held_pointer_.has_value() || keys_before_clicks_.ProgramTakesKeys();
  idle_reads_ = happened ? 0 : idle_reads_ + 1;
  if (!happened && !closing_.closing()) {
    kf_wait(int(std::min<int64_t>(WaitMs(song, now), INT32_MAX)));
    last_yield_ms_ = NowMs();
    // The source's time catches up before an event can start a note.
    PumpAudio();
    TakeEvents();
  } else if (now - last_yield_ms_ >= kYieldEveryMs) {
    kf_wait(0);
    last_yield_ms_ = NowMs();
  }
  keys_before_clicks_.ReadEnds();
  MouseState state = buttons_.Read();
  if (closing_.closing()) state = closing_.Next();
  return state;
}

void WebHost::Shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  if (sound_ == Sound::kRunning || sound_ == Sound::kStarting) kf_audio_suspend();
  CloseDisplay();
  // The last line may lack its line break; the page shows it all the same.
  std::fflush(stdout);
  std::fflush(stderr);
  kf_program_ending();
}

}  // namespace host
