// The BIOS keyboard buffer: codes in the order the host delivered them.
#include <deque>

#include "platform/machine/dos.h"

namespace dos {
namespace {
// The BIOS key buffer: filled by the host (PushKeyCode), emptied by
// ReadKey and ClearKeyboard.
std::deque<uint8_t> key_codes;
}  // namespace

bool KeyAvailable() { return !key_codes.empty(); }

// The BIOS would wait for a key; the program only reads after
// KeyAvailable, so an empty buffer just gives 0.
uint8_t ReadKey() {
  if (key_codes.empty()) return 0;
  uint8_t code = key_codes.front();
  key_codes.pop_front();
  return code;
}

void PushKeyCode(uint8_t code) { key_codes.push_back(code); }

void ClearKeyboard() { key_codes.clear(); }

}  // namespace dos
