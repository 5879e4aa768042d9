// The directory search: DOS's view of a directory through a wildcard mask.
// The search walks the view of its directory as it stood at the first
// call (dos_view.h: by name, without regard to case), one match per call,
// so a listing costs what it reports, not what the directory holds. The
// entries "." and ".." are never reported.
#include <sys/stat.h>

#include "platform/machine/dos.h"
#include "platform/machine/dos_names.h"
#include "platform/machine/dos_view.h"
#include "platform/machine/program_watch.h"

namespace dos {
namespace {

bool MatchesPadded(const PaddedName& mask, const PaddedName& name) {
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  return true;
}

// The attribute DOS reports for a host entry; false when the search
// leaves it out (directories unless asked for, devices, broken links).
// Asked of the host at every report, so an attribute is never stale.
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

}  // namespace

bool MatchesMask(const std::string& mask, const std::string& name) {
  if (!IsShortName(name)) return false;
  PaddedName padded_mask, padded_name;
  if (!ToPaddedName(mask, padded_mask) || !ToPaddedName(name, padded_name)) return false;
  return MatchesPadded(padded_mask, padded_name);
}

uint16_t FindFirst(const std::string& mask, uint8_t attribute, SearchRecord& record) {
  // Only the program's file dialog searches: its screen is up.
  machine::NoteDialogActivity();
  record = SearchRecord{};
  std::string directory, name_mask, host_directory;
  SplitLastPart(mask, directory, name_mask);
  if (uint16_t error = ResolveDirectory(directory, host_directory); error != kNoError) return error;
  // A mask with a second dot matches nothing.
  if (!ToPaddedName(name_mask, record.mask)) return kNoMoreFiles;
  record.view = ViewOfDirectory(host_directory);
  record.host_directory = host_directory;
  record.search_attribute = attribute;
  return FindNext(record);
}

uint16_t FindNext(SearchRecord& record) {
  if (!record.view) return kNoMoreFiles;
  const std::vector<ViewEntry>& entries = record.view->entries;
  while (record.next < entries.size()) {
    const ViewEntry& entry = entries[record.next++];
    uint8_t entry_attribute = 0;
    if (MatchesPadded(record.mask, entry.padded) &&
        AttributeOf(JoinHostPath(record.host_directory, entry.host_name), record.search_attribute, entry_attribute)) {
      record.name = entry.dos_name;
      record.attribute = entry_attribute;
      return kNoError;
    }
  }
  return kNoMoreFiles;
}

}  // namespace dos
