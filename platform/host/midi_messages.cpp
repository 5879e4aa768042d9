// MIDI messages played on the instrument on screen.

#include "platform/host/midi_messages.h"

namespace host {

bool MidiMessageForPiano(uint8_t status) {
  const uint8_t kind = status & 0xF0;
  return kind == kMidiNoteOn || kind == kMidiNoteOff || kind == kMidiController;
}

void PlayMidiMessage(uint8_t status, uint8_t first, uint8_t second, SongControls& song) {
  const uint8_t kind = status & 0xF0;
  first &= 0x7F;
  second &= 0x7F;
  if (kind == kMidiNoteOn && second > 0)
    song.NoteOn(first, second);
  else if (kind == kMidiNoteOn || kind == kMidiNoteOff)
    song.NoteOff(first);
  else if (kind == kMidiController && first == kMidiSustainPedal)
    song.Sustain(second >= 64);
}

}  // namespace host
