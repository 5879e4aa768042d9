// Notes played from a keyboard (the computer's, a MIDI one, a script's)
// with the instrument the program shows, on the second player's chip:
// never through the program's driver, so nothing of them reaches the
// program. The instrument is the record the program stored last (it
// stores the current one after every press), read from its song buffer
// at each note, so a note held while a slider moves keeps its sound and
// the next note takes the change.
#pragma once

#include <array>
#include <cstdint>

#include "platform/fmdrv/timbres.h"
#include "platform/player/loaded_song.h"
#include "platform/player/song_player.h"

namespace player {

// The loudness of a key with no touch of its own (the computer's keys):
// the program's own piano plays at this velocity.
constexpr uint8_t kFullVelocity = 127;
// The channel the notes take when the song marks every melodic one used.
constexpr uint8_t kDefaultKeyboardChannel = 10;
// CMF header: one byte a channel, non-zero for each the music uses.
constexpr uint32_t kChannelsInUseOffset = 0x14;

// The highest melodic channel (0-10, below the drums of rhythm mode) that
// the song's header does not mark used, else kDefaultKeyboardChannel: the
// music's program changes, note offs and tuning of its channels never
// touch the keyboard's notes.
uint8_t KeyboardChannel(const LoadedSong& song);

class KeyboardNotes {
 public:
  explicit KeyboardNotes(SongPlayer& player) : player_(player) {}

  // The song now in memory (nullptr: none, as while another is read):
  // its records are watched, and its first one is current until the
  // program stores another.
  void FollowSong(const LoadedSong* song);

  // key 0-127; velocity 1-127 (0 releases, as MIDI has it). A key that
  // sounds already is struck again.
  void NoteOn(uint8_t key, uint8_t velocity);
  void NoteOff(uint8_t key);
  // The sustain pedal: while down, released keys sound on until it is up.
  void Sustain(bool down);
  // The player made its chip anew (the song started): what sounds is
  // struck again there, as it was.
  void StrikeAgain();

  // The program's own screen is up: it has stored an instrument, or a
  // song has been read, since it last polled the keyboard or searched a
  // folder (which only its file dialog does).
  bool EditorScreenUp() const;
  // The record the notes play (0-based).
  uint32_t current_record() const;
  uint8_t channel() const { return channel_; }

 private:
  bool CurrentTimbre(fmdrv::Timbre& timbre) const;
  void Release(uint8_t key);

  SongPlayer& player_;
  const LoadedSong* song_ = nullptr;
  uint32_t records_linear_ = 0;  // where the program's records start in memory
  uint32_t records_end_ = 0;
  uint8_t channel_ = kDefaultKeyboardChannel;
  bool sustain_ = false;
  struct Key {
    bool held = false;      // its key is down
    bool sounding = false;  // on the chip, held or sustained
    uint8_t velocity = 0;
    fmdrv::Timbre timbre{};
  };
  std::array<Key, 128> keys_{};
};

}  // namespace player
