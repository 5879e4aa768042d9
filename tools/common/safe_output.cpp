// An output file written through a temporary file and renamed when complete.

#include "tools/common/safe_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace tools {
namespace {

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Reason(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// The temporary files of this process not yet renamed or removed.
std::vector<SafeOutput*>& OpenOutputs() {
  static std::vector<SafeOutput*> outputs;
  return outputs;
}
const char* temporary_paths[8] = {};

void RemoveTemporariesAndDie(int signal_number) {
  for (const char* path : temporary_paths)
    if (path) unlink(path);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void Register(SafeOutput* output, const char* path) {
  OpenOutputs().push_back(output);
  for (const char*& slot : temporary_paths)
    if (!slot) {
      slot = path;
      break;
    }
  static bool handlers = false;
  if (handlers) return;
  handlers = true;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, RemoveTemporariesAndDie);
}

void Unregister(SafeOutput* output, const char* path) {
  auto& outputs = OpenOutputs();
  outputs.erase(std::remove(outputs.begin(), outputs.end(), output), outputs.end());
  for (const char*& slot : temporary_paths)
    if (slot == path) slot = nullptr;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

SafeOutput::~SafeOutput() { Discard(); }

std::string SafeOutput::Open(const std::string& target, const std::vector<std::string>& inputs, bool replace) {
  target_ = target;
  for (const std::string& input : inputs)
    if (SameFile(target, input)) return target + ": is also an input; refusing to write over it";
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0) {
    if (!replace) return target + ": exists (--force replaces it)";
    if (S_ISDIR(existing.st_mode)) return Reason(target, EISDIR);
    if (!S_ISREG(existing.st_mode)) return target + ": not a regular file";
    // A rename would replace even a read-only file; its write bits say
    // that it is not to be replaced (root passes access() for any file).
    if (access(target.c_str(), W_OK) != 0 || (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      return Reason(target, EACCES);
  } else if (errno != ENOENT) {
    return Reason(target, errno);
  }
  const std::string folder = Folder(target);
  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return Reason(target, EISDIR);
  std::string pattern = folder + "/." + base + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return Reason(target, errno);
  // mkstemp makes the file 0600; a new output gets the usual mode.
  const mode_t mask = umask(0);
  umask(mask);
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
  Unregister(this, temporary_.c_str());
  temporary_.clear();
  complete_ = false;
  return "";
}

void SafeOutput::Discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    Unregister(this, temporary_.c_str());
  }
  temporary_.clear();
  complete_ = false;
}

void DiscardOpenOutputs() {
  const std::vector<SafeOutput*> outputs = OpenOutputs();
  for (SafeOutput* output : outputs) output->Discard();
}

}  // namespace tools
