// Names cut to a format's field, made unique.

#include "tools/bank/formats/short_names.h"

#include <set>

#include "tools/common/text_case.h"

namespace {

// Readers take trailing spaces as padding: a name cut before one ends
// without it.
std::string WithoutTrailingSpaces(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

std::string CutName(const std::string& name, size_t room) { return WithoutTrailingSpaces(name.substr(0, room)); }

std::vector<std::string> ShortNames(const std::vector<BankInstrument>& instruments, size_t room) {
  std::vector<std::string> names(instruments.size());
  // Readers find names in any case: two that differ only in case are one.
  std::set<std::string, tools::LessIgnoringCase> taken;
  // The names that fit first: they keep their place whatever comes later.
  for (size_t i = 0; i < instruments.size(); ++i)
    if (!instruments[i].empty && instruments[i].name.size() <= room) {
      names[i] = instruments[i].name;
      taken.insert(names[i]);
    }
  for (size_t i = 0; i < instruments.size(); ++i) {
    if (instruments[i].empty || instruments[i].name.size() <= room) continue;
    std::string name = WithoutTrailingSpaces(instruments[i].name.substr(0, room));
    for (int n = 1; taken.count(name); ++n) {
      const std::string tail = std::to_string(n);
      const size_t start = room > tail.size() + 1 ? room - tail.size() - 1 : 0;
      name = CutName(instruments[i].name, start);
      name.push_back('~');
      name.append(tail);
    }
    names[i] = name;
    taken.insert(name);
  }
  return names;
}
