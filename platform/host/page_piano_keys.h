// Where the piano's keys are on a web page's keyboard: KeyboardEvent
// code, which names a key by its place (the key where a US keyboard has Z
// is "KeyZ" on every layout), as SDL's scancodes do on the desktop.
#pragma once

#include <string_view>

#include "platform/host/piano_keys.h"

namespace host {

struct PagePianoKey {
  int id = -1;  // the key's own number for PianoKeys; -1 for no key of the piano's
  PianoKey key;
};

// The piano's meaning of the key whose code is code: a note of the two
// rows, PageDown or NumpadSubtract an octave down, PageUp or NumpadAdd
// an octave up, else none.
PagePianoKey PianoKeyOfCode(std::string_view code);

}  // namespace host
