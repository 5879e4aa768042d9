// Text as a JSON string: quoted, escaped, and always valid UTF-8, whatever
// bytes it comes from (a file name on Linux is any bytes but '/' and NUL).
#pragma once

#include <string>

namespace tools {

// Control characters, '"' and '\' are escaped; each byte that is not part
// of a well-formed UTF-8 sequence becomes U+FFFD, the replacement character.
std::string JsonString(const std::string& text);

// A name as JSON members: "key": "name" when its bytes are UTF-8; else
// every byte as U+00XX (its Latin-1 reading) and "key_latin1": true, so
// that names of distinct bytes stay distinct and their bytes can be had
// back.
std::string JsonNameMembers(const std::string& key, const std::string& name);

}  // namespace tools
