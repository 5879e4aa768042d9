// The scratch folder a fuzz harness works in, made once per process.

#include "fuzz/scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fuzz {
namespace {

struct Folder {
  std::string path;
  Folder() {
    char name[] = "/tmp/kfXXXXXX";
    if (!::mkdtemp(name)) std::abort();
    path = name;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::string& ScratchFolder() {
  static const Folder kFolder;
  return kFolder.path;
}

InScratchFolder::InScratchFolder() : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (previous_ < 0 || ::chdir(ScratchFolder().c_str()) != 0) std::abort();
}

InScratchFolder::~InScratchFolder() {
  if (::fchdir(previous_) != 0) std::abort();
  ::close(previous_);
}

std::vector<std::string> ScratchEntries() {
  std::vector<std::string> entries;
  DIR* directory = ::opendir(ScratchFolder().c_str());
  if (!directory) std::abort();
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") entries.push_back(name);
  }
  ::closedir(directory);
  return entries;
}

void EmptyScratchFolder() {
  namespace fs = std::filesystem;
  for (const std::string& name : ScratchEntries()) {
    const fs::path path = fs::path(ScratchFolder()) / name;
    std::error_code error;
    // remove_all cannot empty a subfolder whose write permission is gone.
    if (fs::is_directory(fs::symlink_status(path, error))) fs::permissions(path, fs::perms::owner_all, error);
    fs::remove_all(path, error);
    if (error) std::abort();
  }
}

}  // namespace fuzz
