// Text as a JSON string: quoted, escaped, and always valid UTF-8, whatever
// bytes it comes from (a file name on Linux is any bytes but '/' and NUL).
#pragma once

#include <string>

namespace tools {

// Control characters, '"' and '\' are escaped; each byte that is not part
// of a well-formed UTF-8 sequence becomes U+FFFD, the replacement character.
std::string JsonString(const std::string& text);

}  // namespace tools
