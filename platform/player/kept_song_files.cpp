// Names and writes of kept songs.

#include "platform/player/kept_song_files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

namespace player {
namespace {

constexpr int kMostBesideNumber = 9999;

// Appends text to out at *used; false when it does not fit with its NUL.
bool Append(char* out, size_t capacity, size_t* used, const char* text) {
  const size_t length = std::strlen(text);
  if (*used + length + 1 > capacity) return false;
  std::memcpy(out + *used, text, length);
  *used += length;
  out[*used] = '\0';
  return true;
}

// A number with at least digits digits, zeros in front.
bool AppendNumber(char* out, size_t capacity, size_t* used, long value, int digits) {
  char text[24];
  int length = 0;
  char reversed[24];
  do {
    reversed[length++] = char('0' + value % 10);
    value /= 10;
  } while (value > 0 && length < 20);
  while (length < digits && length < 20) reversed[length++] = '0';
  for (int i = 0; i < length; ++i) text[i] = reversed[length - 1 - i];
  text[length] = '\0';
  return Append(out, capacity, used, text);
}

bool NameTaken(const std::string& directory, const std::string& name) {
  DIR* folder = ::opendir(directory.c_str());
  if (!folder) return false;  // the write itself then says why
  bool taken = false;
  while (const dirent* entry = ::readdir(folder)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      taken = true;
      break;
    }
  }
  ::closedir(folder);
  return taken;
}

// Gives the complete temporary file its name only where nothing stands
// (no file, no link) and never replaces: a name taken since the look
// stays as it is. 0, EEXIST, or another errno.
int MoveWhereNothingStands(const char* temporary, const char* target) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system without that kind of rename: a second name for the file,
  // which link() too makes only where nothing stands.
  if (::link(temporary, target) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  // Nor hard links (the browser's file system): there no other writer runs
  // between the look and the move.
  struct stat status;
  if (::lstat(target, &status) == 0) return EEXIST;
  return ::rename(temporary, target) == 0 ? 0 : errno;
}

}  // namespace

bool JoinPath(char* out, size_t capacity, const char* directory, const char* name) {
  size_t used = 0;
  out[0] = '\0';
  return Append(out, capacity, &used, directory) && Append(out, capacity, &used, "/") &&
         Append(out, capacity, &used, name);
}

std::string BesideName(const std::string& dos_name, int n) {
  std::string stem = dos_name.substr(0, dos_name.find('.'));
  for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
  // (Built in two steps: GCC 12 takes a literal joined onto a temporary
  // string for an overlapping copy.)
  std::string number = std::to_string(n);
  number.insert(number.begin(), '-');
  if (number.size() >= 8) return "";
  if (stem.size() + number.size() > 8) stem.resize(8 - number.size());
  return stem + number + ".CMF";
}

std::string FirstFreeBesideName(const std::string& directory, const std::string& dos_name) {
  for (int n = 1; n <= kMostBesideNumber; ++n) {
    const std::string name = BesideName(dos_name, n);
    if (!name.empty() && !NameTaken(directory, name)) return name;
  }
  return "";
}

// Days since 1970-01-01 to a date of the proleptic Gregorian calendar
// (Howard Hinnant's civil_from_days).
CivilTime CivilTimeOf(time_t utc_seconds, long offset_seconds) {
  const long long seconds = (long long)utc_seconds + offset_seconds;
  long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  const long long of_day = seconds - days * 86400;
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long day_of_era = days - era * 146097;
  const long long year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long long month_index = (5 * day_of_year + 2) / 153;
  CivilTime time;
  time.day = int(day_of_year - (153 * month_index + 2) / 5 + 1);
  time.month = int(month_index < 10 ? month_index + 3 : month_index - 9);
  time.year = int(year_of_era + era * 400 + (time.month <= 2 ? 1 : 0));
  time.hour = int(of_day / 3600);
  time.minute = int(of_day / 60 % 60);
  time.second = int(of_day % 60);
  return time;
}

long LocalOffsetSeconds(time_t at) {
  struct tm local {};
  if (!::localtime_r(&at, &local)) return 0;
  return local.tm_gmtoff;
}

bool FormatKeptName(char* out, size_t capacity, const char* stem, const char* ext, const CivilTime& time, int suffix) {
  size_t used = 0;
  if (capacity == 0) return false;
  out[0] = '\0';
  bool fits = Append(out, capacity, &used, stem) && Append(out, capacity, &used, "-") &&
              AppendNumber(out, capacity, &used, time.year, 4) && AppendNumber(out, capacity, &used, time.month, 2) &&
              AppendNumber(out, capacity, &used, time.day, 2) && Append(out, capacity, &used, "-") &&
              AppendNumber(out, capacity, &used, time.hour, 2) && AppendNumber(out, capacity, &used, time.minute, 2) &&
              AppendNumber(out, capacity, &used, time.second, 2);
  if (fits && suffix > 0) fits = Append(out, capacity, &used, "-") && AppendNumber(out, capacity, &used, suffix, 1);
  return fits && Append(out, capacity, &used, ext);
}

int WriteNewFile(const char* directory, const char* name, const char* temporary_name, const uint8_t* data,
                 size_t size) {
  char target[PATH_MAX], temporary[PATH_MAX];
  if (!JoinPath(target, sizeof target, directory, name) ||
      !JoinPath(temporary, sizeof temporary, directory, temporary_name))
    return ENAMETOOLONG;
  // A temporary left by a run killed at this very step is ours to reuse.
  ::unlink(temporary);
  const int file = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (file < 0) return errno;
  int error = 0;
  for (size_t done = 0; done < size && error == 0;) {
    const ssize_t count = ::write(file, data + done, size - done);
    if (count > 0)
      done += size_t(count);
    else if (count < 0 && errno == EINTR)
      continue;
    else
      error = count < 0 ? errno : ENOSPC;
  }
  if (error == 0 && ::fsync(file) != 0) error = errno;
  if (::close(file) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0) error = MoveWhereNothingStands(temporary, target);
  ::unlink(temporary);
  return error;
}

int MakeDirectories(const char* directory) {
  char path[PATH_MAX];
  const size_t length = std::strlen(directory);
  if (length == 0 || length >= sizeof path) return ENAMETOOLONG;
  std::memcpy(path, directory, length + 1);
  for (size_t i = 1; i <= length; ++i) {
    if (path[i] != '/' && path[i] != '\0') continue;
    const char kept = path[i];
    path[i] = '\0';
    if (::mkdir(path, 0700) != 0 && errno != EEXIST) return errno;
    path[i] = kept;
  }
  struct stat status;
  if (::stat(directory, &status) != 0) return errno;
  return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

}  // namespace player
