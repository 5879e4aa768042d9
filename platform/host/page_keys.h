// Keys of a web page as PC key codes, made as the window host makes them
// from SDL's keys: a key that gives no text by its DOM name (KeyboardEvent
// key), a character by its Unicode code point in code page 437.
#pragma once

#include <cstdint>
#include <string_view>

namespace host {

struct PageKey {
  bool extended = false;  // read as 0, then code (the scan code)
  uint8_t code = 0;
};

// Enter 13, Backspace 8, Tab 9, Escape 27; Delete 0 83, Insert 0 82,
// Home 0 71, End 0 79, PageUp 0 73, PageDown 0 81, the arrows 0 72/75/77/80,
// F1-F10 0 59-68. False for any other name.
bool PageKeyOfName(std::string_view name, PageKey& key);

// The code page 437 code of a typed character; '?' for one it lacks.
uint8_t PageKeyOfCharacter(char32_t character);

}  // namespace host
