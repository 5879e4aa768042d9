// What a MIDI message means to the instrument on screen, for every host
// that takes MIDI (RtMidi's port on the desktop, Web MIDI in the page):
// notes on and off of any channel with their velocity (a note on of
// velocity 0 is a note off), and the sustain pedal (controller 64, down
// from 64). Everything else is no message of the piano's.
#pragma once

#include <cstdint>

#include "platform/host/song_controls.h"

namespace host {

// A message's status byte names its kind in the high four bits; the
// channel in the low four does not matter here.
constexpr uint8_t kMidiNoteOff = 0x80;
constexpr uint8_t kMidiNoteOn = 0x90;
constexpr uint8_t kMidiController = 0xB0;
constexpr uint8_t kMidiSustainPedal = 64;

// True for a kind the piano takes (notes and controllers).
bool MidiMessageForPiano(uint8_t status);

// Plays one message (status, then its two data bytes) on song.
void PlayMidiMessage(uint8_t status, uint8_t first, uint8_t second, SongControls& song);

}  // namespace host
