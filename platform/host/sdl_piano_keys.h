// Where the piano's keys are on a desktop keyboard: SDL scancodes, which
// name a key by its place (the key where a US keyboard has Z is Z on
// every layout).
#pragma once

#include <SDL.h>

#include "platform/host/piano_keys.h"

namespace host {

// The piano's meaning of the key at scancode: a note of the two rows,
// Page Down or keypad minus an octave down, Page Up or keypad plus an
// octave up, else none.
PianoKey PianoKeyOfScancode(SDL_Scancode scancode);

}  // namespace host
