// The BIOS keyboard buffer. It holds keys, not codes: each entry is a
// character code and, for an extended key (character code 0), its scan
// code. Like the PC's ring of 16 words, one of which always stays free, it
// keeps 15 keys; a key pressed while it is full is dropped (the PC beeps).
//
// The read-key service gives one code per read: the character code, and
// after a 0 the scan code of that same key at the next read.
#include <deque>

#include "platform/machine/dos.h"
#include "platform/machine/program_watch.h"

namespace dos {
namespace {

struct BufferedKey {
  uint8_t code = 0;
  uint8_t scan_code = 0;
};

// The BIOS key buffer: filled by the host (PushKey, PushExtendedKey),
// emptied by ReadKey and ClearKeyboard.
std::deque<BufferedKey> buffered_keys;
// The scan code still owed by the last read, which gave the 0 of an
// extended key: written by ReadKey and ClearKeyboard.
bool scan_code_owed = false;
uint8_t owed_scan_code = 0;

void Buffer(BufferedKey key) {
  if (buffered_keys.size() < kKeyBufferSize) buffered_keys.push_back(key);
}

}  // namespace

bool KeyAvailable() {
  // Only a dialog of the program reads keys: the keyboard is its own.
  machine::NoteDialogActivity();
  return scan_code_owed || !buffered_keys.empty();
}

// The BIOS would wait for a key; the program only reads after
// KeyAvailable, so an empty buffer just gives 0.
uint8_t ReadKey() {
  if (scan_code_owed) {
    scan_code_owed = false;
    return owed_scan_code;
  }
  if (buffered_keys.empty()) return 0;
  BufferedKey key = buffered_keys.front();
  buffered_keys.pop_front();
  if (key.code == 0) {
    scan_code_owed = true;
    owed_scan_code = key.scan_code;
  }
  return key.code;
}

void PushKey(uint8_t code) { Buffer(BufferedKey{code, 0}); }

void PushExtendedKey(uint8_t scan_code) { Buffer(BufferedKey{0, scan_code}); }

void PushKeyCodes(const std::vector<uint8_t>& codes) {
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == 0 && i + 1 < codes.size())
      PushExtendedKey(codes[++i]);
    else if (codes[i] == 0)
      PushExtendedKey(0);
    else
      PushKey(codes[i]);
  }
}

size_t PendingKeyCodes() {
  size_t codes = scan_code_owed ? 1 : 0;
  for (const BufferedKey& key : buffered_keys) codes += key.code == 0 ? 2 : 1;
  return codes;
}

void ClearKeyboard() {
  buffered_keys.clear();
  scan_code_owed = false;
}

}  // namespace dos
