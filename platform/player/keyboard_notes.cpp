// Keyboard notes on the second player's chip, with the instrument the program shows.

#include "platform/player/keyboard_notes.h"

#include "platform/host/host.h"
#include "platform/machine/memory.h"
#include "platform/machine/program_watch.h"

namespace player {

uint8_t KeyboardChannel(const LoadedSong& song) {
  for (int channel = kDefaultKeyboardChannel; channel >= 0; --channel) {
    const uint32_t at = kChannelsInUseOffset + uint32_t(channel);
    if (at < song.file.size() && song.file[at] == 0) return uint8_t(channel);
  }
  return kDefaultKeyboardChannel;
}

void KeyboardNotes::FollowSong(const LoadedSong* song) {
  song_ = song;
  if (!song) {
    records_linear_ = records_end_ = 0;
    machine::WatchWrites(0, 0);
    return;
  }
  const ByteRange records = EditedRecords(*song);
  records_linear_ = song->buffer_linear + records.begin;
  records_end_ = song->buffer_linear + records.end;
  machine::WatchWrites(records_linear_, records_end_);
  channel_ = KeyboardChannel(*song);
}

bool KeyboardNotes::EditorScreenUp() const { return machine::LastWatchedWrite().mark > machine::LastDialogMark(); }

uint32_t KeyboardNotes::current_record() const {
  const machine::WatchedWrite write = machine::LastWatchedWrite();
  if (!song_ || !write.written) return 0;
  return (write.linear - records_linear_) / kRecordBytes;
}

bool KeyboardNotes::CurrentTimbre(fmdrv::Timbre& timbre) const {
  if (!song_) return false;
  const uint32_t linear = records_linear_ + current_record() * kRecordBytes;
  if (linear + fmdrv::kTimbreBytes > records_end_) return false;
  for (int i = 0; i < fmdrv::kTimbreBytes; ++i) timbre[size_t(i)] = machine::ReadByte(linear + uint32_t(i));
  return true;
}

void KeyboardNotes::NoteOn(uint8_t key, uint8_t velocity) {
  key &= 0x7F;
  velocity &= 0x7F;
  if (velocity == 0) return NoteOff(key);
  Key& note = keys_[key];
  fmdrv::Timbre timbre;
  if (!CurrentTimbre(timbre)) return;
  host::AudioLock lock;
  if (note.sounding) player_.ReleaseNote(channel_, key);
  note = Key{true, true, velocity, timbre};
  player_.PlayNote(channel_, key, velocity, timbre);
}

void KeyboardNotes::NoteOff(uint8_t key) {
  key &= 0x7F;
  keys_[key].held = false;
  if (!sustain_) Release(key);
}

void KeyboardNotes::Release(uint8_t key) {
  Key& note = keys_[key];
  if (!note.sounding) return;
  note.sounding = false;
  host::AudioLock lock;
  player_.ReleaseNote(channel_, key);
}

void KeyboardNotes::Sustain(bool down) {
  sustain_ = down;
  if (down) return;
  for (int key = 0; key < int(keys_.size()); ++key)
    if (!keys_[size_t(key)].held) Release(uint8_t(key));
}

void KeyboardNotes::StrikeAgain() {
  host::AudioLock lock;
  for (int key = 0; key < int(keys_.size()); ++key) {
    const Key& note = keys_[size_t(key)];
    if (note.sounding) player_.PlayNote(channel_, uint8_t(key), note.velocity, note.timbre);
  }
}

}  // namespace player
