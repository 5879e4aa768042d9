// What a host offers beside the program: the controls of the song under
// the editor (its keys, buttons and script lines) and what the window's
// title says. The machine's player implements them; a host calls them
// only through here, so the hosts stay below the player.
#pragma once

#include <cstdint>
#include <string>

namespace host {

class SongControls {
 public:
  virtual ~SongControls() = default;
  // At every mouse read, on the program's thread, with the host's time.
  virtual void BetweenReads(uint64_t now_ms) = 0;
  // Each returns what it did, in a few words (also shown in the title).
  virtual std::string PlayOrStop() = 0;
  virtual std::string Play() = 0;
  virtual std::string Stop() = 0;
  virtual std::string Keep() = 0;
  // The window's title; title_version() changes whenever it does.
  virtual std::string Title() const = 0;
  virtual uint64_t title_version() const = 0;
  // Milliseconds from now_ms until the title changes by itself (a
  // message running out); -1 when it will not.
  virtual int64_t TitleDueInMs(uint64_t now_ms) const = 0;
  virtual bool playing() const = 0;
  virtual double seconds_played() const = 0;

  // Notes played with the instrument the editor shows, beside the song
  // (never through the program): key 0-127, velocity 1-127 (0 releases).
  virtual void NoteOn(uint8_t key, uint8_t velocity) = 0;
  virtual void NoteOff(uint8_t key) = 0;
  // The sustain pedal: released notes sound on while it is down.
  virtual void Sustain(bool down) = 0;
  // The editor's own screen is up, so the keyboard may play notes; false
  // while the program's file dialog is up (its keys are the program's).
  virtual bool NoteKeysFree() const = 0;
};

// The controls of this run, or nullptr (tools, most tests).
SongControls* CurrentSongControls();
void SetSongControls(SongControls* controls);

}  // namespace host
