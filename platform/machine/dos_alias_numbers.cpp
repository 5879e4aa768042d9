// Alias numbers given in one pass: a cursor for each alias prefix.
#include "platform/machine/dos_alias_numbers.h"

#include <algorithm>

namespace dos {
namespace {

constexpr size_t kNameLength = 8;

}  // namespace

std::string AliasNumbers::Next(const std::string& stem, const std::string& extension) {
  int first = 1;  // the lowest number of `digits` digits
  for (size_t digits = 1; first <= kMostNumbers; ++digits, first *= 10) {
    const int end = std::min(first * 10, kMostNumbers + 1);
    // The stem gives way to the number: "~" and the digits take its end.
    const std::string prefix = stem.substr(0, kNameLength - 1 - digits);
    int& next = next_number_[std::to_string(digits) + prefix + '.' + extension];
    for (next = std::max(next, first); next < end; ++next) {
      // Built by appending: GCC 12 sees false overlaps in the operator+ form.
      std::string alias;
      alias.append(prefix).append(1, '~').append(std::to_string(next));
      if (!extension.empty()) alias.append(1, '.').append(extension);
      if (taken_.insert(alias).second) {
        ++next;
        return alias;
      }
    }
  }
  return "";
}

}  // namespace dos
