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

// Inside the dialogs' " Abbruch " button (x 560-628, y 279-303) and on no
// control of the editor.
constexpr int16_t kCloseCancelX = 570, kCloseCancelY = 290;
// The editor's Exit button (x 560-638, y 454-478).
constexpr int16_t kCloseExitX = 600, kCloseExitY = 466;

class CloseSequence {
 public:
  // The state of the next mouse read after the window was closed.
  MouseState Next();
  // Reads since the window was closed.
  int reads() const { return reads_; }

 private:
  int reads_ = 0;
};

// Reads after closing without the program ending: it hangs, and the host
// gives up.
constexpr int kCloseReadLimit = 20000;

}  // namespace host
