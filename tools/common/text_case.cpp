// Text compared with ASCII letters in either case alike.

#include "tools/common/text_case.h"

namespace tools {

namespace {

// Only ASCII: the bytes of a name in another code page stay as they are,
// whatever the locale.
unsigned char Folded(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

int CompareIgnoringCase(const std::string& a, const std::string& b) {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i)
    if (Folded(a[i]) != Folded(b[i])) return Folded(a[i]) < Folded(b[i]) ? -1 : 1;
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool EndsIgnoringCase(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && SameIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

}  // namespace tools
