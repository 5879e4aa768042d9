// The host's mouse contract, implemented once: see host.h.
#include "platform/host/button_queue.h"

namespace host {

void ButtonQueue::Move(int x, int y) {
  pointer_x_ = int16_t(x);
  pointer_y_ = int16_t(y);
}

void ButtonQueue::Change(uint16_t buttons, int x, int y) {
  Move(x, y);
  const MouseState next{buttons, pointer_x_, pointer_y_};
  // Buttons that go down together, with none let go in between, are one
  // press of them all (a chord), as a read at that moment would see it.
  if (!pending_.empty() && !pending_.back().by_hand && pending_.back().state.buttons != 0 &&
      (buttons & pending_.back().state.buttons) == pending_.back().state.buttons) {
    pending_.back().state = next;
    return;
  }
  pending_.push_back(Pending{next, kReadsPerButtonState, false});
}

void ButtonQueue::Hold(MouseState state, int reads) {
  Move(state.x, state.y);
  pending_.push_back(Pending{state, reads < 1 ? 1 : reads, true});
}

MouseState ButtonQueue::Read() {
  if (hold_reads_ > 0) {
    --hold_reads_;
    return state_;
  }
  if (pending_.empty()) {
    state_.x = pointer_x_;
    state_.y = pointer_y_;
    return state_;
  }
  state_ = pending_.front().state;
  hold_reads_ = pending_.front().reads - 1;
  pending_.pop_front();
  return state_;
}

}  // namespace host
