// Hearing the instrument: the audition stream is written behind the loaded
// song and the driver plays the whole buffer as a song while a mouse
// button is held.
#pragma once

#include <cstdint>

// Sounds note with instrument (0-based index) and returns once every mouse
// button is up; the note is stopped then.
void PlayTestNote(uint8_t note, uint8_t instrument);
// The note of the piano key under x (14-474): white keys only, 24 to 84.
uint8_t KeyboardNoteAt(int16_t x);
// A press on the piano at x: that key's note becomes last_note and sounds
// with the current instrument.
void KeyboardNote(int16_t x);
