// Text compared as the tools compare names, extensions and format names:
// ASCII letters in either case alike, every other byte as it is.
#pragma once

#include <string>

namespace tools {

// Below 0, 0 or above 0 as a sorts before, with or after b, case aside.
int CompareIgnoringCase(const std::string& a, const std::string& b);
inline bool SameIgnoringCase(const std::string& a, const std::string& b) { return CompareIgnoringCase(a, b) == 0; }
// For sorted containers and sorts of names that differ only in case alike.
struct LessIgnoringCase {
  bool operator()(const std::string& a, const std::string& b) const { return CompareIgnoringCase(a, b) < 0; }
};
// Whether text ends in ending, case aside (".BNK" ends in ".bnk").
bool EndsIgnoringCase(const std::string& text, const std::string& ending);

}  // namespace tools
