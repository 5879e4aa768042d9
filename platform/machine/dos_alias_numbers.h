// The numbers of the aliases of one directory's long names: for each
// name the lowest N from 1 whose alias STEM~N.EXT no other name there
// has. Ten thousand long names sharing a stem are common (a sampler's
// takes, a tracker's exports), so a number is never tried twice.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace dos {

class AliasNumbers {
 public:
  // taken: the upper-cased DOS names already in use there; each alias
  // given is added to it.
  explicit AliasNumbers(std::unordered_set<std::string>& taken) : taken_(taken) {}

  // The alias of the lowest free number for stem (at most 8 alias
  // characters) and extension (at most 3, or none); "" when every number
  // up to kMostNumbers is taken.
  std::string Next(const std::string& stem, const std::string& extension);

  // More aliases of one stem than any directory holds; a name past it stays unseen.
  static constexpr int kMostNumbers = 999999;

 private:
  std::unordered_set<std::string>& taken_;
  // The next number worth trying, by what the alias is made of: the part
  // of the stem kept, the count of digits and the extension. A number
  // found taken stays taken while the view is made, so the numbers below
  // it need no second look.
  std::unordered_map<std::string, int> next_number_;
};

}  // namespace dos
