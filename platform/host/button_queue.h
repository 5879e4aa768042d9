// The mouse as the program reads it, made from the events a host sees:
// the one implementation of the host's mouse contract (host.h), shared by
// every host. Events go in as they arrive; each read takes one state out.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/host/host.h"

namespace host {

class ButtonQueue {
 public:
  // The pointer moved to x, y (screen pixels, already within the screen).
  void Move(int x, int y);
  // The buttons went to buttons (bit 0 left, bit 1 right, bit 2 middle)
  // with the pointer at x, y.
  void Change(uint16_t buttons, int x, int y);
  // One button (its bit) went down or up, the others staying as the
  // latest change left them.
  void Press(uint16_t bit, int x, int y) { Change(uint16_t(LatestButtons() | bit), x, y); }
  void Release(uint16_t bit, int x, int y) { Change(uint16_t(LatestButtons() & ~bit), x, y); }
  // A state reported for exactly reads reads after those queued before
  // it, chords and the minimum aside: a script writing its reads by hand.
  void Hold(MouseState state, int reads);

  // The state the next read reports.
  MouseState Read();
  // A change is queued or still being reported: the host must not sleep
  // before the next read.
  bool Busy() const { return hold_reads_ > 0 || !pending_.empty(); }
  // The buttons as the latest change left them, reported or not.
  uint16_t LatestButtons() const { return pending_.empty() ? state_.buttons : pending_.back().state.buttons; }

 private:
  struct Pending {
    MouseState state;
    int reads = kReadsPerButtonState;
    bool by_hand = false;
  };

  MouseState state_;
  std::deque<Pending> pending_;
  int hold_reads_ = 0;  // further reads the reported state is held for
  int16_t pointer_x_ = 0;
  int16_t pointer_y_ = 0;
};

}  // namespace host
