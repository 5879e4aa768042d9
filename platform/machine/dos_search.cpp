// The directory search: DOS's view of a directory through a wildcard mask.
// The whole matching listing is taken at the first call and handed out one
// entry per call, in the order of VisibleEntries (by name, without regard
// to case). The entries "." and ".." are never reported.
#include <sys/stat.h>

#include <array>

#include "platform/machine/dos.h"
#include "platform/machine/dos_names.h"

namespace dos {
namespace {

// A name or mask in the fixed 11-character form DOS compares: the name
// padded with blanks to 8, the extension to 3. In a mask '*' fills the
// rest of its part with '?'.
using PaddedName = std::array<char, 11>;

bool ToPaddedName(const std::string& text, PaddedName& padded) {
  padded.fill(' ');
  size_t dot = text.find('.');
  if (dot != std::string::npos && text.find('.', dot + 1) != std::string::npos) return false;
  std::string parts[2] = {text.substr(0, dot), dot == std::string::npos ? "" : text.substr(dot + 1)};
  const size_t starts[2] = {0, 8}, lengths[2] = {8, 3};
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

// The attribute DOS reports for a host entry; false when the search
// leaves it out (directories unless asked for, devices, broken links).
bool AttributeOf(const std::string& host_path, uint8_t search_attribute, uint8_t& attribute) {
  struct stat status;
  if (::stat(host_path.c_str(), &status) != 0) return false;
  if (S_ISDIR(status.st_mode)) {
    attribute = kAttributeDirectory;
    return (search_attribute & kAttributeDirectory) != 0;
  }
  if (!S_ISREG(status.st_mode)) return false;
  attribute = kAttributeArchive;
  if ((status.st_mode & S_IWUSR) == 0) attribute |= kAttributeReadOnly;
  return true;
}

// Reported entries stay where they are: taking them off the front made a
// listing of n entries cost n * n string moves.
void TakeNextPending(SearchRecord& record) {
  record.name = record.pending[record.next_pending];
  record.attribute = record.pending_attributes[record.next_pending];
  ++record.next_pending;
}

}  // namespace

bool MatchesMask(const std::string& mask, const std::string& name) {
  if (!IsShortName(name)) return false;
  PaddedName padded_mask, padded_name;
  if (!ToPaddedName(mask, padded_mask) || !ToPaddedName(name, padded_name)) return false;
  for (size_t i = 0; i < padded_mask.size(); ++i)
    if (padded_mask[i] != '?' && padded_mask[i] != padded_name[i]) return false;
  return true;
}

uint16_t FindFirst(const std::string& mask, uint8_t attribute, SearchRecord& record) {
  record = SearchRecord{};
  std::string directory, name_mask, host_directory;
  SplitLastPart(mask, directory, name_mask);
  if (uint16_t error = ResolveDirectory(directory, host_directory); error != kNoError) return error;
  std::string prefix = host_directory.empty()         ? ""
                       : host_directory.back() == '/' ? host_directory
                                                      : host_directory + "/";
  for (const std::string& entry : VisibleEntries(host_directory)) {
    uint8_t entry_attribute = 0;
    if (MatchesMask(name_mask, entry) && AttributeOf(prefix + entry, attribute, entry_attribute)) {
      record.pending.push_back(entry);
      record.pending_attributes.push_back(entry_attribute);
    }
  }
  return FindNext(record);
}

uint16_t FindNext(SearchRecord& record) {
  if (record.next_pending >= record.pending.size() || record.pending.size() != record.pending_attributes.size())
    return kNoMoreFiles;
  TakeNextPending(record);
  return kNoError;
}

}  // namespace dos
