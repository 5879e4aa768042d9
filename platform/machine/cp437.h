// Code page 437, the PC's character set: the program's texts are held in
// it and shown as UTF-8 on today's consoles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace machine {

char32_t Cp437ToUnicode(uint8_t code);
// The code page 437 byte for a Unicode character, or -1 when it has none.
int UnicodeToCp437(char32_t character);

std::string Cp437ToUtf8(std::string_view cp437);
// Characters without a code page 437 form become '?'.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace machine
