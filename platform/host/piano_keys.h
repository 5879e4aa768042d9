// The computer keyboard as a piano, laid out as trackers lay it out: two
// rows of keys, each a semitone, Z S X D C V G B H N J M from the lowest
// note and Q 2 W 3 E R 5 T 6 Y 7 U an octave above, taken by their place
// on the keyboard so every layout plays the same notes; two keys move
// the octave. A key held is a note held; auto-repeat gives no new note.
// The keys are the piano's only while the editor's own screen is up:
// while the program's file dialog is up they are the program's. The host
// names its keys by any number of its own (SDL scancodes, say).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/host/song_controls.h"

namespace host {

struct PianoKey {
  enum Kind { kNone, kNote, kOctaveDown, kOctaveUp } kind = kNone;
  int semitone = 0;  // kNote: 0-23 above the lowest note of the rows
};

// The lowest note of the rows at start: C of octave 4 (48, counting as
// the editor's piano does, whose lowest C, note 24, is octave 2).
constexpr int kDefaultPianoOctave = 4;
// The computer's keys have no touch: they play as loud as the editor's
// own piano.
constexpr uint8_t kFullPianoVelocity = 127;
// The rows' highest note, 12 × octave + 23, stays within 127.
constexpr int kHighestPianoOctave = 8;

class PianoKeys {
 public:
  // A key went down. True when the piano took it (the host then gives it,
  // and the text it types, to nobody else).
  bool Down(int id, PianoKey key, bool repeat, SongControls& song);
  // A key went up. True when it was the piano's: its note ends, whatever
  // screen is up by now.
  bool Up(int id, SongControls& song);
  // Every key went up at once: the keyboard went elsewhere (a page that
  // lost the focus), and the key ups will not come.
  void AllUp(SongControls& song);

  int octave() const { return octave_; }
  int lowest_note() const { return 12 * octave_; }
  // Changes whenever the octave does.
  uint64_t version() const { return version_; }
  // For the window's title: "keys C4".
  std::string Label() const;

 private:
  int octave_ = kDefaultPianoOctave;
  uint64_t version_ = 0;
  // Held keys and the note each one started (the octave may move since).
  std::map<int, uint8_t> held_;
  // Octave keys held, which are the piano's until they go up.
  std::map<int, bool> octave_keys_;
};

}  // namespace host
