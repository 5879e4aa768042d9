// DOS's view of a directory made from the host's names: twins folded into
// one, 8.3 names kept as stored, the other names given aliases.
#include "platform/machine/dos_view.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/machine/dos.h"
#include "platform/machine/dos_alias_numbers.h"
#include "platform/machine/dos_names.h"

namespace dos {
namespace {

constexpr size_t kNameLength = 8;
constexpr size_t kExtensionLength = 3;

bool IsContinuationByte(char c) { return (uint8_t(c) & 0xC0) == 0x80; }

// The characters of an alias's part: blanks and dots dropped, letters
// upper-cased, what DOS refuses made '_' (a UTF-8 sequence as one).
std::string AliasCharacters(const std::string& part, size_t most) {
  std::string out;
  for (size_t i = 0; i < part.size() && out.size() < most; ++i) {
    char c = part[i];
    if (c == ' ' || c == '.') continue;
    if (uint8_t(c) >= 0x80) {
      while (i + 1 < part.size() && IsContinuationByte(part[i + 1])) ++i;
      out += '_';
    } else {
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
      out += IsNameCharacter(c) ? c : '_';
    }
  }
  return out;
}

ViewEntry MakeEntry(std::string dos_name, std::string host_name) {
  ViewEntry entry;
  entry.key = UpperCase(dos_name);
  ToPaddedName(dos_name, entry.padded);
  entry.dos_name = std::move(dos_name);
  entry.host_name = std::move(host_name);
  return entry;
}

// The alias host_name had in an earlier view, or nullptr.
const std::string* AliasGivenTo(const GivenAliases* given, const std::string& host_name) {
  if (given == nullptr) return nullptr;
  auto found = given->by_host_name.find(host_name);
  return found == given->by_host_name.end() ? nullptr : &found->second;
}

}  // namespace

bool ToPaddedName(const std::string& text, PaddedName& padded) {
  padded.fill(' ');
  size_t dot = text.find('.');
  if (dot != std::string::npos && text.find('.', dot + 1) != std::string::npos) return false;
  std::string parts[2] = {text.substr(0, dot), dot == std::string::npos ? "" : text.substr(dot + 1)};
  const size_t starts[2] = {0, kNameLength}, lengths[2] = {kNameLength, kExtensionLength};
  for (int p = 0; p < 2; ++p) {
    std::string part = UpperCase(parts[p]);
    for (size_t i = 0; i < part.size() && i < lengths[p]; ++i) {
      if (part[i] == '*') {
        for (size_t k = i; k < lengths[p]; ++k) padded[starts[p] + k] = '?';
        break;
      }
      padded[starts[p] + i] = part[i];
    }
  }
  return true;
}

DirectoryView MakeDirectoryView(std::vector<std::string> host_names, GivenAliases* given) {
  // Byte order puts the twin DOS sees first among its set.
  std::sort(host_names.begin(), host_names.end());
  std::unordered_set<std::string> seen_keys;  // upper-cased host names already taken
  std::vector<std::string> long_names;
  DirectoryView view;
  for (std::string& name : host_names) {
    if (name.empty() || name.front() == '.') continue;
    if (!seen_keys.insert(UpperCase(name)).second) continue;  // a twin of one seen
    if (IsShortName(name))
      view.entries.push_back(MakeEntry(name, name));
    else
      long_names.push_back(std::move(name));
  }
  std::unordered_set<std::string> short_keys;  // the names stored as DOS sees them
  for (const ViewEntry& entry : view.entries) short_keys.insert(entry.key);
  std::unordered_set<std::string> taken = short_keys;  // the upper-cased DOS names in use
  if (given != nullptr) taken.insert(given->aliases.begin(), given->aliases.end());
  std::vector<std::string> new_names;
  for (std::string& name : long_names) {
    // A real 8.3 name that came since takes its alias over.
    const std::string* had = AliasGivenTo(given, name);
    if (had != nullptr && short_keys.count(*had) == 0)
      view.entries.push_back(MakeEntry(*had, std::move(name)));
    else
      new_names.push_back(std::move(name));
  }
  AliasNumbers numbers(taken);
  for (std::string& name : new_names) {
    size_t dot = name.rfind('.');
    std::string stem = AliasCharacters(name.substr(0, dot), kNameLength);
    std::string extension = dot == std::string::npos ? "" : AliasCharacters(name.substr(dot + 1), kExtensionLength);
    if (stem.empty()) continue;  // nothing DOS could call it
    std::string alias = numbers.Next(stem, extension);
    if (alias.empty()) continue;
    if (given != nullptr) {
      given->by_host_name[name] = alias;
      given->aliases.insert(alias);
    }
    view.entries.push_back(MakeEntry(std::move(alias), std::move(name)));
  }
  std::sort(view.entries.begin(), view.entries.end(),
            [](const ViewEntry& a, const ViewEntry& b) { return a.key < b.key; });
  return view;
}

const ViewEntry* FindViewEntry(const DirectoryView& view, const std::string& dos_name) {
  std::string key = UpperCase(dos_name);
  auto found = std::lower_bound(view.entries.begin(), view.entries.end(), key,
                                [](const ViewEntry& entry, const std::string& k) { return entry.key < k; });
  return found != view.entries.end() && found->key == key ? &*found : nullptr;
}

}  // namespace dos
