// An output file written through a temporary file and renamed when complete.
// The rename makes a new file: hard links to the old one keep the old
// bytes. The new file takes the old one's owner, group and mode.

#include "tools/common/safe_output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tools {
namespace {

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Reason(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// The owner and group of the file replaced go to the new file where this
// process may give them (root may; others may give a group they are in).
// Where it may not, the file becomes this process's, said once a run.
void KeepOwner(int fd, const struct stat& existing, const std::string& target) {
  static bool told = false;
  struct stat made {};
  if (fstat(fd, &made) != 0 || (made.st_uid == existing.st_uid && made.st_gid == existing.st_gid)) return;
  if (fchown(fd, existing.st_uid, existing.st_gid) == 0) return;
  const int error = errno;
  if (made.st_gid != existing.st_gid) (void)fchown(fd, uid_t(-1), existing.st_gid);
  if (told) return;
  told = true;
  std::fprintf(stderr, "%s: warning: %s: replaced, but its owner %u:%u could not be kept (%s)\n",
               program_invocation_short_name, target.c_str(), unsigned(existing.st_uid), unsigned(existing.st_gid),
               std::strerror(error));
}

// "." + base + ".XXXXXX" for mkstemp, with base cut (at a character's
// start) where the whole would be longer than the folder takes: the name
// of a long target must not make its temporary file fail.
std::string TemporaryName(const std::string& folder, const std::string& base) {
  const std::string suffix = ".XXXXXX";
  long most = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (most <= 0) most = NAME_MAX;
  size_t keep = base.size();
  if (1 + keep + suffix.size() > size_t(most)) {
    keep = size_t(std::max(long(1), most - 1 - long(suffix.size())));
    // Not inside a UTF-8 sequence: continuation bytes are 10xxxxxx.
    while (keep > 1 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
  }
  return std::string(1, '.').append(base, 0, keep).append(suffix);
}

// The temporary files of this process not yet renamed or removed, as a
// list the signal handler can walk: it is changed only with the handled
// signals blocked, and each entry's path stays as it is while listed.
struct Pending {
  SafeOutput* output;
  const char* path;
  Pending* next;
};
Pending* volatile pending = nullptr;

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Blocks the handled signals while it lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : kHandledSignals) sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

void RemoveTemporariesAndDie(int signal_number) {
  for (Pending* p = pending; p; p = p->next) unlink(p->path);
  // Ends the way the signal would have ended the tool.
  signal(signal_number, SIG_DFL);
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, signal_number);
  sigprocmask(SIG_UNBLOCK, &own, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

void Register(SafeOutput* output, const char* path) {
  static bool handlers = false;
  SignalsHeld held;
  pending = new Pending{output, path, pending};
  if (handlers) return;
  handlers = true;
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndDie;
  sigemptyset(&action.sa_mask);
  for (int s : kHandledSignals) sigaddset(&action.sa_mask, s);
  for (int s : kHandledSignals) {
    // A signal the caller's parent ignores (nohup, a background job) stays ignored.
    struct sigaction old {};
    sigaction(s, nullptr, &old);
    if (old.sa_handler != SIG_IGN) sigaction(s, &action, nullptr);
  }
}

void Unregister(SafeOutput* output) {
  SignalsHeld held;
  for (Pending* volatile* link = &pending; *link; link = &(*link)->next)
    if ((*link)->output == output) {
      Pending* gone = *link;
      *link = gone->next;
      delete gone;
      return;
    }
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool SameTarget(const std::string& a, const std::string& b) {
  if (SameFile(a, b)) return true;
  struct stat sa {
  }, sb{};
  if (stat(a.c_str(), &sa) == 0 || stat(b.c_str(), &sb) == 0) return false;  // one exists, the other not
  const size_t slash_a = a.rfind('/'), slash_b = b.rfind('/');
  const std::string base_a = slash_a == std::string::npos ? a : a.substr(slash_a + 1);
  const std::string base_b = slash_b == std::string::npos ? b : b.substr(slash_b + 1);
  return base_a == base_b && SameFile(Folder(a), Folder(b));
}

std::string FileBehindLinks(const std::string& path, std::string& file) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    file = path;
    return "";
  }
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return Reason(path, errno);
  file = resolved;
  std::free(resolved);
  return "";
}

SafeOutput::~SafeOutput() { Discard(); }

std::string SafeOutput::Open(const std::string& target, const std::vector<std::string>& inputs, bool replace) {
  target_ = target;
  if (target.empty()) return "the output file name is empty";
  for (const std::string& input : inputs)
    if (SameFile(target, input)) return target + ": is also an input; refusing to write over it";
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0) {
    if (!replace) return target + ": exists (--force replaces it)";
    if (S_ISDIR(existing.st_mode)) return Reason(target, EISDIR);
    if (!S_ISREG(existing.st_mode)) return target + ": not a regular file";
    // A rename would replace even a read-only file; its write bits say
    // that it is not to be replaced (root passes access() for any file).
    if (access(target.c_str(), W_OK) != 0) return Reason(target, errno);  // EROFS on a read-only file system
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Reason(target, EACCES);
  } else if (errno != ENOENT) {
    return Reason(target, errno);
  }
  const std::string folder = Folder(target);
  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return Reason(target, EISDIR);
  std::string pattern = folder + "/" + TemporaryName(folder, base);
  // A signal between making the file and listing it would leave it behind.
  SignalsHeld held;
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return Reason(target, errno);
  // mkstemp makes the file 0600; a new output gets the usual mode.
  const mode_t mask = umask(0);
  umask(mask);
  // The owner first: giving one clears the set-id bits.
  if (existing.st_mode) KeepOwner(fd, existing, target);
  fchmod(fd, existing.st_mode ? (existing.st_mode & 07777) : (0666 & ~mask));
  file_ = fdopen(fd, "w+b");
  if (!file_) {
    const int error = errno;
    close(fd);
    unlink(pattern.c_str());
    return Reason(target, error);
  }
  temporary_ = pattern;
  error_ = 0;
  complete_ = false;
  Register(this, temporary_.c_str());
  return "";
}

void SafeOutput::Fail() {
  if (error_ == 0) error_ = errno ? errno : EIO;
}

void SafeOutput::Write(const void* data, size_t size) {
  if (!file_ || error_ || size == 0) return;
  if (std::fwrite(data, 1, size, file_) != size) Fail();
}

void SafeOutput::WriteAt(long offset, const void* data, size_t size) {
  if (!file_ || error_) return;
  const long end = std::ftell(file_);
  if (end < 0 || std::fseek(file_, offset, SEEK_SET) != 0) return Fail();
  Write(data, size);
  if (std::fseek(file_, end, SEEK_SET) != 0) Fail();
}

std::string SafeOutput::Complete() {
  if (complete_) return "";
  if (!file_) return target_ + ": not open";
  if (!error_ && std::fflush(file_) != 0) Fail();
  if (!error_ && fsync(fileno(file_)) != 0) Fail();
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (!error_ && closed != 0) Fail();
  if (error_) {
    Discard();
    return Reason(target_, error_);
  }
  complete_ = true;
  return "";
}

std::string SafeOutput::Commit() {
  if (std::string error = Complete(); !error.empty()) return error;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    Discard();
    return Reason(target_, error);
  }
  Unregister(this);
  temporary_.clear();
  complete_ = false;
  return "";
}

void SafeOutput::Discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) {
    Unregister(this);
    unlink(temporary_.c_str());
  }
  temporary_.clear();
  complete_ = false;
}

void DiscardOpenOutputs() {
  while (pending) pending->output->Discard();
}

}  // namespace tools
