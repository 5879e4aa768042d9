// The clicks that a closed window sends to end the program the normal way.

#include "platform/host/close_sequence.h"

namespace host {
namespace {

// Inside the dialogs' " Abbruch " button (x 560-628, y 279-303) and on no
// control of the editor.
constexpr int16_t kCancelX = 570, kCancelY = 290;
// The editor's Exit button (x 560-638, y 454-478).
constexpr int16_t kExitX = 600, kExitY = 466;

}  // namespace

MouseState CloseSequence::Next(MouseState /*current*/) {
  // release, cancel press, release, exit press, each for as many reads as
  // every button state. A
  // press is seen by the read that waits for it and by the next one, and
  // whatever the program does with it ends at the first read of the
  // release, so the following press always meets a read that waits for
  // one. Every release happens on " Abbruch " too: the overwrite question
  // is decided by the position of a release, and a release where the
  // user's button was held (on " ok ", say) would accept. The editor looks
  // only at presses.
  int phase = (reads_++ / kReadsPerButtonState) % 4;
  switch (phase) {
    case 0:
    case 2: return MouseState{0, kCancelX, kCancelY};
    case 1: return MouseState{1, kCancelX, kCancelY};
    default: return MouseState{1, kExitX, kExitY};
  }
}

}  // namespace host
