// What a closed window says to the program: the mouse clicks that end it
// the normal way. A click on an empty spot of the editor that is also the
// dialogs' " Abbruch " button, then a click on the editor's Exit button,
// over and over, every release on " Abbruch " as well: a dialog (or the
// overwrite question, decided at a release) is cancelled by the first, the
// editor ends at the second, and neither edits anything.
#pragma once

#include <cstdint>

#include "platform/host/host.h"

namespace host {

class CloseSequence {
 public:
  // The state of the next mouse read after the window was closed.
  MouseState Next(MouseState current);
  // Reads since the window was closed.
  int reads() const { return reads_; }

 private:
  int reads_ = 0;
};

// Reads after closing without the program ending: it hangs, and the host
// gives up.
constexpr int kCloseReadLimit = 20000;

}  // namespace host
