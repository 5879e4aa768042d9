// The clicks that a closed window sends to end the program the normal way.

#include "platform/host/close_sequence.h"

namespace host {

// Release, cancel press, release, Exit press, each for as many reads as
// every button state. A press is seen by the read that waits for it and by
// the next one, and whatever the program does with it ends at the first
// read of the release, so the following press always meets a read that
// waits for one. Every release happens on " Abbruch " too: the overwrite
// question is decided by the position of a release, and a release where
// the user's button was held (on " ok ", say) would accept. The editor
// looks only at presses.
MouseState CloseSequence::Next() {
  const int phase = (reads_++ / kReadsPerButtonState) % 4;
  switch (phase) {
    case 0:
    case 2: return MouseState{0, kCloseCancelX, kCloseCancelY};
    case 1: return MouseState{1, kCloseCancelX, kCloseCancelY};
    default: return MouseState{1, kCloseExitX, kCloseExitY};
  }
}

}  // namespace host
