// Hearing the instrument: the audition stream behind the song, played while a button is held.

#include "editor/audition.h"

#include "driver/fm_driver_access.h"
#include "editor/editor_state.h"
#include "editor/mouse_services.h"
#include "song/audition_stream.h"
#include "song/song_buffer.h"

namespace {

// Semitone of each white key within its octave, C D E F G A B.
constexpr int kWhiteKeySemitones[7] = {0, 2, 4, 5, 7, 9, 11};
// Key columns are 13 pixels wide; column 0 starts at x 10.
constexpr int kFirstKeyColumnX = 10;
constexpr int kKeyColumnWidth = 13;
// The leftmost key is the C of MIDI octave 2.
constexpr int kLowestOctave = 2;

}  // namespace

void PlayTestNote(uint8_t note, uint8_t instrument) {
  WriteAuditionStream(audition_stream_ptr, note, instrument);
  // A refused song (more than 128 instruments) sounds nothing; the release
  // is awaited and the stop sent all the same.
  PlayMusic(song_buffer_start);
  MouseWaitForRelease();
  StopMusic();
}

uint8_t KeyboardNoteAt(int16_t x) {
  const int k = (x - kFirstKeyColumnX) / kKeyColumnWidth;
  return uint8_t(12 * (k / 7 + kLowestOctave) + kWhiteKeySemitones[k % 7]);
}

void KeyboardNote(int16_t x) {
  last_note = KeyboardNoteAt(x);
  PlayTestNote(uint8_t(last_note), current_instrument);
}
