// The computer keyboard's piano rows, its octave and its held keys.

#include "platform/host/piano_keys.h"

#include <algorithm>

namespace host {

bool PianoKeys::Down(int id, PianoKey key, bool repeat, SongControls& song) {
  if (key.kind == PianoKey::kNone) return false;
  // A key already the piano's stays so while held, repeats included.
  if (held_.count(id) || octave_keys_.count(id)) return true;
  if (!song.NoteKeysFree()) return false;
  if (key.kind == PianoKey::kNote) {
    // A repeat of a key that went down while the dialog was up is the
    // dialog's: only a fresh press is a note.
    if (repeat) return false;
    const uint8_t note = uint8_t(std::clamp(lowest_note() + key.semitone, 0, 127));
    held_[id] = note;
    song.NoteOn(note, kFullPianoVelocity);
    return true;
  }
  octave_keys_[id] = true;
  if (repeat) return true;
  const int moved = std::clamp(octave_ + (key.kind == PianoKey::kOctaveUp ? 1 : -1), 0, kHighestPianoOctave);
  if (moved != octave_) {
    octave_ = moved;
    ++version_;
  }
  return true;
}

bool PianoKeys::Up(int id, SongControls& song) {
  if (octave_keys_.erase(id)) return true;
  auto found = held_.find(id);
  if (found == held_.end()) return false;
  const uint8_t note = found->second;
  held_.erase(found);
  // Another key may hold the same note (the octave moved between them).
  for (const auto& [other, other_note] : held_)
    if (other_note == note) return true;
  song.NoteOff(note);
  return true;
}

void PianoKeys::AllUp(SongControls& song) {
  octave_keys_.clear();
  while (!held_.empty()) Up(held_.begin()->first, song);
}

std::string PianoKeys::Label() const { return "keys C" + std::to_string(octave_); }

}  // namespace host
