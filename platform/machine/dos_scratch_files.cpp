// The run's scratch files, kept in fixed storage so that a signal handler
// can remove them without allocating.
#include "platform/machine/dos_scratch_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

#include "platform/machine/dos.h"
#include "platform/machine/dos_names.h"

namespace dos {
namespace {

constexpr size_t kMostScratchFiles = 16;

struct ScratchFile {
  volatile sig_atomic_t used = 0;  // set last, cleared first: the handler sees whole records only
  char host_path[PATH_MAX] = {};
  int descriptor = -1;  // the file made, held open
  std::string dos_key;  // the upper-cased DOS name; never read by the handler
};

// Written by RecordScratchFile, ForgetScratchFile(s); read by the
// lookups and by RemoveScratchFiles, from a signal handler too.
std::array<ScratchFile, kMostScratchFiles> scratch_files;

bool IsTheFileMade(const ScratchFile& file) {
  struct stat made, there;
  return ::fstat(file.descriptor, &made) == 0 && ::lstat(file.host_path, &there) == 0 && made.st_dev == there.st_dev &&
         made.st_ino == there.st_ino;
}

void Forget(ScratchFile& file) {
  file.used = 0;
  std::atomic_signal_fence(std::memory_order_release);
  ::close(file.descriptor);
  file.descriptor = -1;
}

}  // namespace

void RecordScratchFile(const std::string& dos_name, const std::string& host_path, int descriptor) {
  if (host_path.size() >= PATH_MAX) return;
  // A new file under a name supersedes the record of one made before it
  // (gone since, or its record would never be found again).
  const std::string key = UpperCase(dos_name);
  for (ScratchFile& file : scratch_files)
    if (file.used && file.dos_key == key) Forget(file);
  for (ScratchFile& file : scratch_files) {
    if (file.used) continue;
    file.descriptor = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (file.descriptor < 0) return;
    std::memcpy(file.host_path, host_path.c_str(), host_path.size() + 1);
    file.dos_key = key;
    // The record is whole before the handler may read it.
    std::atomic_signal_fence(std::memory_order_release);
    file.used = 1;
    return;
  }
}

bool FindScratchFile(const std::string& dos_name, std::string& host_path) {
  std::string key = UpperCase(dos_name);
  for (const ScratchFile& file : scratch_files) {
    if (!file.used || file.dos_key != key) continue;
    // Gone, or another file in its place: the record stays, so that no
    // other file is ever taken for the one made.
    host_path = IsTheFileMade(file) ? file.host_path : "";
    return true;
  }
  return false;
}

void ForgetScratchFile(const std::string& host_path) {
  for (ScratchFile& file : scratch_files)
    if (file.used && host_path == file.host_path) Forget(file);
}

void ForgetScratchFiles() {
  for (ScratchFile& file : scratch_files)
    if (file.used) Forget(file);
}

void RemoveScratchFiles() {
  // Only calls a signal handler may make: fstat, lstat and unlink.
  for (ScratchFile& file : scratch_files) {
    if (!file.used) continue;
    std::atomic_signal_fence(std::memory_order_acquire);
    if (IsTheFileMade(file)) ::unlink(file.host_path);
  }
}

}  // namespace dos
