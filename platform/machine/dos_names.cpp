// DOS names on the host's files: a DOS path resolved against the host's
// directories, part by part, through DOS's view of each.
#include "platform/machine/dos_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/machine/dos.h"
#include "platform/machine/dos_view.h"

namespace dos {
namespace {

constexpr size_t kNameLength = 8;
constexpr size_t kExtensionLength = 3;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool AllNameCharacters(const std::string& text) { return std::all_of(text.begin(), text.end(), IsNameCharacter); }

bool IsDirectory(const std::string& host_path) {
  struct stat status;
  return ::stat(host_path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// DOS's current directory; written by SetHostCurrentDirectory (the
// command line's song folder, and "" when the machine is reset).
std::string current_directory;

}  // namespace

void SetHostCurrentDirectory(const std::string& host_directory) { current_directory = host_directory; }

const std::string& HostCurrentDirectory() { return current_directory; }

std::string JoinHostPath(const std::string& directory, const std::string& part) {
  if (directory.empty() || directory.back() == '/') return directory + part;
  return directory + "/" + part;
}

bool IsNameCharacter(char c) {
  uint8_t code = uint8_t(c);
  // Host names are UTF-8; their bytes above 7Fh are no code page 437
  // characters, so such names stay out of DOS's view.
  if (code <= 0x20 || code >= 0x7F) return false;
  return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

std::string UpperCase(const std::string& text) {
  std::string upper = text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return upper;
}

bool IsShortName(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  if (base.empty() || base.size() > kNameLength || !AllNameCharacters(base)) return false;
  if (dot == std::string::npos) return true;
  std::string extension = name.substr(dot + 1);
  return !extension.empty() && extension.size() <= kExtensionLength && AllNameCharacters(extension);
}

bool ShortFormOf(const std::string& part, std::string& short_form) {
  size_t dot = part.find('.');
  std::string base = part.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : part.substr(dot + 1);
  if (base.empty() || !AllNameCharacters(base) || !AllNameCharacters(extension)) return false;
  short_form = base.substr(0, kNameLength);
  // A trailing dot means "no extension", as in DOS.
  if (!extension.empty()) short_form.append(1, '.').append(extension, 0, kExtensionLength);
  return true;
}

void SplitLastPart(const std::string& dos_path, std::string& directory, std::string& last) {
  size_t separator = dos_path.find_last_of("/\\");
  if (separator == std::string::npos) {
    directory.clear();
    last = dos_path;
  } else {
    directory = dos_path.substr(0, separator + 1);
    last = dos_path.substr(separator + 1);
  }
}

uint16_t ResolveDirectory(const std::string& dos_directory, std::string& host_directory) {
  if (!dos_directory.empty() && IsSeparator(dos_directory.front()))
    host_directory.assign(1, '/');
  else
    host_directory = current_directory;
  size_t start = 0;
  while (start < dos_directory.size()) {
    size_t end = start;
    while (end < dos_directory.size() && !IsSeparator(dos_directory[end])) ++end;
    std::string part = dos_directory.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;  // doubled or leading separators
    std::string next;
    if (part == "." || part == "..") {
      next = JoinHostPath(host_directory, part);
    } else {
      std::string short_form;
      if (!ShortFormOf(part, short_form)) return kPathNotFound;
      std::shared_ptr<const DirectoryView> view = ViewOfDirectory(host_directory);
      const ViewEntry* entry = FindViewEntry(*view, short_form);
      if (entry == nullptr) return kPathNotFound;
      next = JoinHostPath(host_directory, entry->host_name);
    }
    if (!IsDirectory(next.empty() ? "." : next)) return kPathNotFound;
    host_directory = next;
  }
  return kNoError;
}

uint16_t ResolveName(const std::string& dos_name, ResolvedName& resolved) {
  resolved = ResolvedName{};
  std::string directory, last;
  SplitLastPart(dos_name, directory, last);
  std::string host_directory;
  if (uint16_t error = ResolveDirectory(directory, host_directory); error != kNoError) return error;
  if (last == "." || last == "..") {
    resolved.host_path = JoinHostPath(host_directory, last);
    resolved.dos_name = last;
    resolved.valid = resolved.exists = true;
    return kNoError;
  }
  std::string short_form;
  if (!ShortFormOf(last, short_form)) return kNoError;
  resolved.valid = true;
  // The view is kept alive here: entry points into it.
  std::shared_ptr<const DirectoryView> view = ViewOfDirectory(host_directory);
  const ViewEntry* entry = FindViewEntry(*view, short_form);
  resolved.exists = entry != nullptr;
  resolved.dos_name = resolved.exists ? entry->dos_name : short_form;
  resolved.host_path = JoinHostPath(host_directory, resolved.exists ? entry->host_name : short_form);
  return kNoError;
}

}  // namespace dos
