// The views of the directories DOS looked at, kept while their names stay
// the same. The file dialog searches its directory at every reading of
// the mouse while a button is held; reading and sorting a directory of
// 10,000 names each time made the dialog lag behind the pointer.
//
// The host tells of every change to a directory's names (inotify): an
// entry made, removed or renamed there, by this process or another, is
// queued before the call that made it returns, so the next lookup sees
// it. Where the host cannot watch (no inotify, as in the web page's
// filesystem, or its limits reached), every lookup reads the directory
// again, as before.
//
// The aliases given in each directory are kept beside the views, also
// where the host cannot watch, so that an alias keeps naming its file
// (dos_view.h); a directory removed takes its aliases with it.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/inotify.h>
#endif

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>
#include <vector>

#include "platform/machine/dos_view.h"

namespace dos {
namespace {

constexpr size_t kMostViewsKept = 8;
// Directories whose aliases are kept; the program works in one, a path
// passes through a few.
constexpr size_t kMostAliasDirectories = 64;

#ifndef __EMSCRIPTEN__
constexpr uint32_t kNameChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_ONLYDIR;
int StartNotices() { return ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }
int Watch(int notices, const std::string& path) { return ::inotify_add_watch(notices, path.c_str(), kNameChanges); }
void Unwatch(int notices, int watch) { ::inotify_rm_watch(notices, watch); }
#else
int StartNotices() { return -1; }
int Watch(int, const std::string&) { return -1; }
void Unwatch(int, int) {}
#endif

struct KeptView {
  dev_t device = 0;
  ino_t inode = 0;
  int watch = -1;
  std::shared_ptr<const DirectoryView> view;  // nullptr once the directory changed
};

// The host's change notices: made at the first lookup of a process (a
// forked child makes its own, so that it never takes its parent's
// notices), -1 when the host cannot give them.
int notices = -1;
pid_t notices_owner = 0;
// The views kept, most recently made last. Written by ViewOfDirectory and
// ForgetDirectoryViews.
std::vector<KeptView> kept_views;
// The aliases given, by directory (device and inode). Written by
// ViewOfDirectory, TakeNotices (a directory removed) and
// ForgetDirectoryViews.
using DirectoryIdentity = std::pair<dev_t, ino_t>;
struct AliasesOfADirectory {
  GivenAliases given;
  uint64_t used = 0;  // the lookup that last asked for them
};
std::map<DirectoryIdentity, AliasesOfADirectory> given_aliases;
uint64_t alias_lookups = 0;

// Past the most directories kept, the one asked for longest ago goes: the
// program's own folder, asked for at every view, stays.
GivenAliases& GivenAliasesOf(const struct stat& status) {
  const DirectoryIdentity identity{status.st_dev, status.st_ino};
  auto found = given_aliases.find(identity);
  if (found == given_aliases.end()) {
    if (given_aliases.size() >= kMostAliasDirectories)
      given_aliases.erase(std::min_element(given_aliases.begin(), given_aliases.end(),
                                           [](const auto& a, const auto& b) { return a.second.used < b.second.used; }));
    found = given_aliases.emplace(identity, AliasesOfADirectory{}).first;
  }
  found->second.used = ++alias_lookups;
  return found->second.given;
}

#ifndef __EMSCRIPTEN__
// Marks the views of the directories whose names changed as stale.
void TakeNotices() {
  alignas(struct inotify_event) char buffer[4096];
  for (;;) {
    ssize_t count = ::read(notices, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    for (ssize_t at = 0; at < count;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      for (KeptView& kept : kept_views) {
        if (kept.watch != event->wd) {
          if (event->mask & IN_Q_OVERFLOW) kept.view = nullptr;
          continue;
        }
        kept.view = nullptr;
        // Its inode may come back as another directory's.
        if (event->mask & (IN_DELETE_SELF | IN_IGNORED))
          given_aliases.erase(DirectoryIdentity{kept.device, kept.inode});
      }
      at += ssize_t(sizeof(struct inotify_event) + event->len);
    }
  }
}
#else
void TakeNotices() {}
#endif

void DropKeptView(size_t index) {
  if (notices >= 0 && kept_views[index].watch >= 0) Unwatch(notices, kept_views[index].watch);
  kept_views.erase(kept_views.begin() + long(index));
}

void OpenNotices() {
  if (notices_owner == ::getpid()) return;
  if (notices >= 0) ::close(notices);  // the parent's, inherited by a fork
  kept_views.clear();
  notices = StartNotices();
  notices_owner = ::getpid();
}

std::shared_ptr<const DirectoryView> ReadView(const std::string& path, GivenAliases* given) {
  std::vector<std::string> names;
  DIR* directory = ::opendir(path.c_str());
  if (directory == nullptr) return std::make_shared<const DirectoryView>();
  while (struct dirent* entry = ::readdir(directory)) names.emplace_back(entry->d_name);
  ::closedir(directory);
  return std::make_shared<const DirectoryView>(MakeDirectoryView(std::move(names), given));
}

}  // namespace

std::shared_ptr<const DirectoryView> ViewOfDirectory(const std::string& host_directory) {
  const std::string path = host_directory.empty() ? "." : host_directory;
  OpenNotices();
  if (notices >= 0) TakeNotices();
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return ReadView(path, nullptr);
  GivenAliases& given = GivenAliasesOf(status);
  if (notices < 0) return ReadView(path, &given);
  for (size_t i = 0; i < kept_views.size(); ++i) {
    if (kept_views[i].device != status.st_dev || kept_views[i].inode != status.st_ino) continue;
    if (kept_views[i].view) return kept_views[i].view;
    break;  // stale: its watch stays and is taken over below
  }
  // Watched before it is read: a change during the reading makes the new
  // view stale at once rather than lost.
  KeptView kept;
  kept.device = status.st_dev;
  kept.inode = status.st_ino;
  kept.watch = Watch(notices, path);
  kept.view = ReadView(path, &given);
  if (kept.watch < 0) return kept.view;
  // The stale view of this directory, or one of a directory gone whose
  // watch number the host gave again, makes way.
  for (size_t i = 0; i < kept_views.size(); ++i)
    if (kept_views[i].watch == kept.watch) {
      kept_views.erase(kept_views.begin() + long(i));
      break;
    }
  if (kept_views.size() >= kMostViewsKept) DropKeptView(0);
  kept_views.push_back(kept);
  return kept.view;
}

void ForgetDirectoryViews() {
  while (!kept_views.empty()) DropKeptView(kept_views.size() - 1);
  given_aliases.clear();
}

}  // namespace dos
