// Reading a whole input file, regular files only.

#include "tools/common/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tools {

std::string ReadInputFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& bytes) {
  // O_NONBLOCK: opening a pipe with no writer would otherwise wait for one.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return path + ": " + std::strerror(errno);
  struct stat info {};
  std::string error;
  if (fstat(fd, &info) != 0)
    error = path + ": " + std::strerror(errno);
  else if (S_ISDIR(info.st_mode))
    error = path + ": " + std::strerror(EISDIR);
  else if (!S_ISREG(info.st_mode))
    error = path + ": not a regular file";
  else if (size_t(info.st_size) > max_bytes)
    error = path + ": " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(max_bytes) +
            " bytes this tool reads";
  if (error.empty()) {
    bytes.assign(size_t(info.st_size), 0);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = path + ": " + std::strerror(errno);
        break;
      }
      if (n == 0) break;  // shrank while read: take what is there
      done += size_t(n);
    }
    bytes.resize(done);
  }
  close(fd);
  return error;
}

}  // namespace tools
