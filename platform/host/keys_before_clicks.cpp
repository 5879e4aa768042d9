// Holding a click back while the keys typed before it are being read.
#include "platform/host/keys_before_clicks.h"

#include "platform/machine/dos.h"

namespace host {

void KeysBeforeClicks::ReadStarts() {
  waiting_at_start_ = dos::PendingKeyCodes();
  program_took_keys_ = waiting_at_start_ < left_at_last_read_;
}

bool KeysBeforeClicks::MustWait() const { return dos::PendingKeyCodes() > 0; }

// None left, or none taken since the read before: the program has taken
// what it takes.
bool KeysBeforeClicks::MayGo() const { return waiting_at_start_ == 0 || !program_took_keys_; }

bool KeysBeforeClicks::ProgramTakesKeys() const {
  const size_t waiting = dos::PendingKeyCodes();
  return waiting > 0 && (program_took_keys_ || waiting > waiting_at_start_);
}

void KeysBeforeClicks::ReadEnds() { left_at_last_read_ = dos::PendingKeyCodes(); }

}  // namespace host
