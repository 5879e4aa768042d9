// Text for the terminal from any bytes: a file name (any bytes but '/' and
// NUL on Linux) or a message holding one must not move the cursor, change
// colours or retitle the window.
#pragma once

#include <string>

namespace tools {

// Control characters (C0, DEL and the C1 range U+0080-U+009F) and every
// byte outside a well-formed UTF-8 sequence become \xNN, as the listings
// show instrument names; the printable characters of any script stay.
// A backslash stays as it is, so that a message holding an instrument name
// already escaped is not escaped twice.
std::string TerminalText(const std::string& text);

}  // namespace tools
