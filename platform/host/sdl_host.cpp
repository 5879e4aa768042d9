// The window host on SDL2: the screen scaled, the pointer, the keyboard and the audio device.

#include "platform/host/sdl_host.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graphics/screen.h"
#include "platform/host/alsa_messages.h"
#include "platform/host/sdl_piano_keys.h"
#include "platform/host/song_controls.h"
#include "platform/host/x11_window_watch.h"
#include "platform/machine/cp437.h"
#include "platform/machine/dos.h"

namespace host {
namespace {

// The display's refresh when it does not say: a present more often than
// this shows nothing more.
constexpr int kDefaultRefreshHz = 60;

// SDL falls back to drivers that show nothing when there is no display;
// those count as no display unless asked for by name.
bool HasRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  return requested && name == requested;
}

// The event that ends the wait when MIDI messages came: written by
// SdlHost::OpenMidi only.
Uint32 midi_event_type = 0;

// On RtMidi's thread: SDL's event queue takes pushes from any thread.
void WakeForMidi() {
  SDL_Event event{};
  event.type = midi_event_type;
  SDL_PushEvent(&event);
}

bool IsButtonEvent(const SDL_Event& event) {
  return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

}  // namespace

bool PcKeyOfPress(SDL_Keycode key, PcKey& pc) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: pc = {false, 13}; return true;
    case SDLK_BACKSPACE: pc = {false, 8}; return true;
    case SDLK_TAB: pc = {false, 9}; return true;
    case SDLK_ESCAPE: pc = {false, 27}; return true;
    case SDLK_DELETE: pc = {true, 83}; return true;
    case SDLK_INSERT: pc = {true, 82}; return true;
    case SDLK_HOME: pc = {true, 71}; return true;
    case SDLK_END: pc = {true, 79}; return true;
    case SDLK_PAGEUP: pc = {true, 73}; return true;
    case SDLK_PAGEDOWN: pc = {true, 81}; return true;
    case SDLK_UP: pc = {true, 72}; return true;
    case SDLK_LEFT: pc = {true, 75}; return true;
    case SDLK_RIGHT: pc = {true, 77}; return true;
    case SDLK_DOWN: pc = {true, 80}; return true;
    default:
      if (key >= SDLK_F1 && key <= SDLK_F10) {
        pc = {true, uint8_t(59 + (key - SDLK_F1))};
        return true;
      }
      return false;
  }
}

SdlHost::SdlHost(Uint32 audio_rest_ms) : sound_rest_(audio_rest_ms) { OpenAudio(); }

SdlHost::~SdlHost() { Shutdown(); }

void SdlHost::OpenAudio() {
  SilenceAlsaMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SayNoSoundDevice();
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioBlock;
  want.callback = &SdlHost::AudioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes.
  audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_device_ != 0)
    SDL_PauseAudioDevice(audio_device_, 0);
  else
    SayNoSoundDevice();
  audio_resting_ = false;
  sound_rest_.Observe(SDL_GetTicks64(), false);
}

// Once for the run: the program runs on silent, its time kept all the same.
void SdlHost::SayNoSoundDevice() {
  if (said_no_sound_device_) return;
  said_no_sound_device_ = true;
  std::fputs("klangformer machine: no sound device; running without sound\n", stderr);
}

bool SdlHost::SourceResting() {
  LockAudio();
  bool resting = source_ && source_->Resting();
  UnlockAudio();
  return resting;
}

// A device thread that wakes a couple of hundred times a second costs
// about a percent of a core even while it plays silence, and keeps the
// sound device from sleeping: after a spell of silence it is closed.
void SdlHost::RestAudioWhenQuiet() {
  if (audio_device_ == 0) return;
  const Uint64 now = SDL_GetTicks64();
  sound_rest_.Observe(now, SourceResting());
  if (!sound_rest_.OutputMayGo(now)) return;
  SDL_CloseAudioDevice(audio_device_);
  audio_device_ = 0;
  audio_resting_ = true;
  // From here the reads keep the source's time.
  silent_clock_.Start(now);
}

void SdlHost::AudioCallback(void* self, Uint8* stream, int bytes) {
  auto* host = static_cast<SdlHost*>(self);
  auto* samples = reinterpret_cast<int16_t*>(stream);
  int frames = bytes / 2;
  if (host->source_) {
    host->source_->Render(samples, frames);
  } else {
    std::fill(samples, samples + frames, int16_t(0));
  }
}

void SdlHost::SetAudioSource(AudioSource* source) {
  LockAudio();
  source_ = source;
  UnlockAudio();
  silent_clock_.Start(SDL_GetTicks64());
}

void SdlHost::LockAudio() {
  if (audio_device_ != 0) {
    SDL_LockAudioDevice(audio_device_);
    return;
  }
  // The source's clock catches up with the wall clock before the program
  // talks to it, so a note after a rest starts at its right time.
  if (source_ && source_->Resting()) RunSourceSilently();
}

void SdlHost::UnlockAudio() {
  if (audio_device_ != 0) {
    SDL_UnlockAudioDevice(audio_device_);
    return;
  }
  // A driver call that starts a sound brings the resting device back; no
  // audio thread runs meanwhile, so the source needs no lock.
  if (audio_resting_ && source_ && !source_->Resting()) OpenAudio();
}

int SdlHost::WholeScaleForDesktop() const {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  // Leave room for the window's frame.
  int scale = std::min((usable.w - 16) / gfx::kScreenWidth, (usable.h - 48) / gfx::kScreenHeight);
  return std::max(1, scale);
}

bool SdlHost::OpenDisplay() {
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (!HasRealDisplay()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  int scale = WholeScaleForDesktop();
  window_ = SDL_CreateWindow("Klangformer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, gfx::kScreenWidth * scale,
                             gfx::kScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, gfx::kScreenWidth,
                                 gfx::kScreenHeight);
  if (!texture_) {
    CloseDisplay();
    return false;
  }
  // Smaller, the picture would be cropped or squeezed below one pixel a pixel.
  SDL_SetWindowMinimumSize(window_, gfx::kScreenWidth, gfx::kScreenHeight);
  // Mouse events arrive in 640 x 480 screen pixels whatever the window size.
  SDL_RenderSetLogicalSize(renderer_, gfx::kScreenWidth, gfx::kScreenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  // Shown only now: making the renderer may have made the window anew.
  WatchWindow(window_);
  SDL_ShowWindow(window_);
  SDL_ShowCursor(pointer_visible_ ? SDL_ENABLE : SDL_DISABLE);
  SDL_StartTextInput();
  present_.ShowAgain();
  SDL_DisplayMode mode{};
  const int refresh_hz =
      SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 && mode.refresh_rate > 0
          ? mode.refresh_rate
          : kDefaultRefreshHz;
  present_.set_interval_ms(uint64_t((1000 + refresh_hz - 1) / refresh_hz));
  OpenMidi();
  return true;
}

// Once, with the first window: the port lives until the host ends.
void SdlHost::OpenMidi() {
  if (midi_opened_) return;
  midi_opened_ = true;
  midi_event_type = SDL_RegisterEvents(1);
  midi_ = MidiInput::Open(MidiInChoice(), midi_event_type == Uint32(-1) ? nullptr : &WakeForMidi);
}

bool SdlHost::DeliverMidi() {
  SongControls* song = CurrentSongControls();
  return midi_ && song && midi_->Deliver(*song);
}

void SdlHost::CloseDisplay() {
  if (WindowLost()) {
    // Left to the end of the process: freeing it would talk to a window
    // or a display that is gone.
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    return;
  }
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlHost::SetPointerVisible(bool visible) {
  pointer_visible_ = visible;
  if (window_ && !WindowLost()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Ctrl+P and Ctrl+S belong to the host (the song under the editor): the
// program never sees them. Keys are taken by their place on the keyboard,
// so every layout has them where the letters P and S are on a US one.
bool SdlHost::HandleHostKey(const SDL_KeyboardEvent& key) {
  const bool control = (key.keysym.mod & KMOD_CTRL) && !(key.keysym.mod & (KMOD_ALT | KMOD_GUI));
  if (!control) return false;
  SongControls* song = CurrentSongControls();
  if (key.keysym.scancode == SDL_SCANCODE_P) {
    if (song && !key.repeat) song->PlayOrStop();
    return true;
  }
  if (key.keysym.scancode == SDL_SCANCODE_S) {
    if (song && !key.repeat) song->Keep();
    return true;
  }
  return false;
}

void SdlHost::ShowTitle() {
  SongControls* song = CurrentSongControls();
  if (!window_ || WindowLost() || !song) return;
  if (song->title_version() == shown_title_version_ && piano_.version() == shown_piano_version_) return;
  shown_title_version_ = song->title_version();
  shown_piano_version_ = piano_.version();
  const std::string title = song->Title() + " \u2014 " + piano_.Label();
  SDL_SetWindowTitle(window_, title.c_str());
  SetUtf8WindowTitle(window_, title);
}

// The piano's keys, without Ctrl, Alt or the system key (those combine
// into the host's and the desktop's own keys).
bool SdlHost::HandlePianoKey(const SDL_KeyboardEvent& key) {
  SongControls* song = CurrentSongControls();
  const bool plain = !(key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI));
  swallow_text_ =
      song && plain &&
      piano_.Down(int(key.keysym.scancode), PianoKeyOfScancode(key.keysym.scancode), key.repeat != 0, *song);
  if (swallow_text_) ShowTitle();
  return swallow_text_;
}

bool SdlHost::HandlePianoKeyUp(const SDL_KeyboardEvent& key) {
  SongControls* song = CurrentSongControls();
  return song && piano_.Up(int(key.keysym.scancode), *song);
}

// A key the piano took types nothing: its text, which SDL sends right
// after the key, is dropped.
bool SdlHost::SwallowPianoText() {
  const bool swallow = swallow_text_;
  swallow_text_ = false;
  return swallow;
}

void SdlHost::HandleKey(const SDL_KeyboardEvent& key) {
  if (HandleHostKey(key) || HandlePianoKey(key)) return;
  PcKey pc;
  if (!PcKeyOfPress(key.keysym.sym, pc)) return;
  if (pc.extended)
    dos::PushExtendedKey(pc.code);
  else
    dos::PushKey(pc.code);
}

bool SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closing_.Close(); return true;
    case SDL_MOUSEMOTION:
      mouse_.Move(std::clamp(event.motion.x, 0, gfx::kScreenWidth - 1),
                  std::clamp(event.motion.y, 0, gfx::kScreenHeight - 1));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // bit 0 left, bit 1 right, bit 2 middle
      uint16_t bit = event.button.button == SDL_BUTTON_LEFT     ? 1
                     : event.button.button == SDL_BUTTON_RIGHT  ? 2
                     : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                : 0;
      const int x = std::clamp(event.button.x, 0, gfx::kScreenWidth - 1);
      const int y = std::clamp(event.button.y, 0, gfx::kScreenHeight - 1);
      if (event.type == SDL_MOUSEBUTTONDOWN)
        mouse_.Press(bit, x, y);
      else
        mouse_.Release(bit, x, y);
      return true;
    }
    case SDL_TEXTINPUT:
      if (SwallowPianoText()) return true;
      for (char c : machine::Utf8ToCp437(event.text.text)) dos::PushKey(uint8_t(c));
      return true;
    case SDL_KEYDOWN: HandleKey(event.key); return true;
    case SDL_KEYUP: return HandlePianoKeyUp(event.key);
    case SDL_WINDOWEVENT:
      present_.ShowAgain();  // exposed or resized: show again
      return true;
    default: return false;
  }
}

// A button event behind keys the program has still to read waits, and
// every event after it with it.
bool SdlHost::TakeEvent(const SDL_Event& event) {
  if (!IsButtonEvent(event) || !keys_before_clicks_.MustWait()) return HandleEvent(event);
  held_click_ = event;
  return true;
}

void SdlHost::Present() {
  present_.Presented(SDL_GetTicks64());
  if (!texture_) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const auto& screen = gfx::Pixels();
  const std::array<uint32_t, 16> argb = PaletteArgb();
  for (int y = 0; y < gfx::kScreenHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < gfx::kScreenWidth; ++x) row[x] = argb[screen[size_t(y * gfx::kScreenWidth + x)] & 15];
  }
  SDL_UnlockTexture(texture_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

// Without a sound device pulling, the source still keeps its time: the
// reads run it for the time that passed, and the sound goes nowhere;
// silence that stays silence until the next call only moves its clock.
void SdlHost::RunSourceSilently() {
  if (audio_device_ != 0) return;
  silent_clock_.CatchUp(source_, SDL_GetTicks64());
}

// Until the next event, or until something falls due without one (the
// host core's policy); the source's clock catches up with the wall clock
// when it is next read or called.
void SdlHost::WaitForEvent() {
  const Uint64 now = SDL_GetTicks64();
  const bool resting = !source_ || SourceResting();
  WaitInputs wait;
  wait.present_due_ms = present_.DueInMs(now);
  wait.rest_due_ms = audio_device_ != 0 && resting ? sound_rest_.DueInMs(now) : -1;
  if (SongControls* song = CurrentSongControls()) wait.title_due_ms = song->TitleDueInMs(now);
  wait.sounding = !resting;
  wait.idle_reads = idle_reads_;
  const int64_t due_ms = WaitMs(wait);
  SDL_Event event;
  const bool got = due_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, int(due_ms));
  if (got) TakeEvent(event);
}

MouseState SdlHost::ReadMouse() {
  RunSourceSilently();
  RestAudioWhenQuiet();
  bool happened = false;
  SDL_Event event;
  // A window taken away from outside is closed as the window manager's
  // close button closes it; it is not touched any more.
  if (window_ && WindowLost()) closing_.Close();
  if (window_ && !WindowLost()) {
    keys_before_clicks_.ReadStarts();
    if (held_click_ && keys_before_clicks_.MayGo()) {
      happened |= HandleEvent(*held_click_);
      held_click_.reset();
    }
    while (!held_click_ && SDL_PollEvent(&event)) happened |= TakeEvent(event);
    happened |= DeliverMidi();
    if (SongControls* song = CurrentSongControls()) song->BetweenReads(SDL_GetTicks64());
    ShowTitle();
    // At most one present a display refresh, and a present is no input:
    // a program that redraws at every read (a held press in the file
    // dialog) still waits between reads.
    if (present_.Due(SDL_GetTicks64())) Present();
    // States still to be reported count as something happening: no wait.
    happened |= mouse_.Busy() || held_click_.has_value() || keys_before_clicks_.ProgramTakesKeys();
    idle_reads_ = happened ? 0 : idle_reads_ + 1;
    if (!happened && !closing_.closing()) WaitForEvent();
    DeliverMidi();
    keys_before_clicks_.ReadEnds();
  }
  state_ = mouse_.Read();
  if (closing_.closing()) state_ = closing_.Next();
  return state_;
}

void SdlHost::Shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  midi_.reset();
  if (audio_device_ != 0) {
    SDL_CloseAudioDevice(audio_device_);
    audio_device_ = 0;
  }
  CloseDisplay();
  // SDL's video end would talk to a window or a display that is gone.
  if (WindowLost())
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  else
    SDL_Quit();
}

}  // namespace host
