// JSON strings from any bytes.
#include "tools/common/json_string.h"

#include <cstdint>
#include <cstdio>

#include "tools/common/utf8.h"

namespace tools {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      out += "\\ufffd";
      ++i;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out + "\"";
}

std::string JsonNameMembers(const std::string& key, const std::string& name) {
  const std::string member = "\"" + key + "\": ";
  if (IsUtf8(name)) return member + JsonString(name);
  // Each byte as the character of its Latin-1 reading, U+0000 to U+00FF:
  // valid UTF-8 again, and turned back into the same bytes by whoever
  // reads the flag.
  std::string latin1;
  for (unsigned char c : name) {
    if (c < 0x80) {
      latin1 += char(c);
    } else {
      latin1 += char(0xC0 | c >> 6);
      latin1 += char(0x80 | (c & 0x3F));
    }
  }
  return member + JsonString(latin1) + ", \"" + key + "_latin1\": true";
}

}  // namespace tools
