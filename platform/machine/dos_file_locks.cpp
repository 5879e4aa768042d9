// Holding and removing files under host locks (flock): the lock goes with
// the open file, so it lasts as long as any descriptor of it, the scratch
// record's included, and ends by itself when the process dies.
#include "platform/machine/dos_file_locks.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dos {
namespace {

bool SameFile(int descriptor, const std::string& host_path) {
  struct stat held, there;
  return ::fstat(descriptor, &held) == 0 && ::lstat(host_path.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
         held.st_ino == there.st_ino;
}

// Another process holds it. Any other failure is a host without locks
// (or a file system that keeps none), where nothing is known of holders.
bool HeldElsewhere(int descriptor) {
  int result;
  do {
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result != 0 && errno == EWOULDBLOCK;
}

}  // namespace

bool HoldFileMade(int descriptor, const std::string& host_path) {
  // The lock comes a moment after the create; a remover that took the
  // file in that moment holds it still, or has removed it already.
  return !HeldElsewhere(descriptor) && SameFile(descriptor, host_path);
}

int RemoveUnheldFile(const std::string& host_path) {
  // A link is removed as itself; nobody holds a link.
  int descriptor = ::open(host_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor >= 0) {
    // Held from here to the unlink, so that no creator takes this file as
    // its own; and still the entry there, or the entry is another file.
    const bool held = HeldElsewhere(descriptor);
    if (held || !SameFile(descriptor, host_path)) {
      ::close(descriptor);
      return held ? EBUSY : ENOENT;
    }
  }
  const int error = ::unlink(host_path.c_str()) == 0 ? 0 : errno;
  if (descriptor >= 0) ::close(descriptor);
  return error;
}

}  // namespace dos
