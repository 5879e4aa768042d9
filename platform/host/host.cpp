// The machine's current host, its capture folder and its song controls.

#include "platform/host/host.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host/song_controls.h"

namespace host {
namespace {

// Written by SetHost only.
std::unique_ptr<Host>& TheHost() {
  static std::unique_ptr<Host> the_host;
  return the_host;
}

// Written by SetCaptureDirectory only (the machine's reset).
std::string& TheCaptureDirectory() {
  static std::string directory;
  return directory;
}

}  // namespace

Host& CurrentHost() {
  if (!TheHost()) {
    std::fputs("klangformer machine: no host installed (the machine was not reset)\n", stderr);
    std::abort();
  }
  return *TheHost();
}

void SetHost(std::unique_ptr<Host> host) {
  if (TheHost()) TheHost()->Shutdown();
  TheHost() = std::move(host);
}

namespace {
// Written by SetSongControls only (the player switched on or off).
SongControls* song_controls = nullptr;
}  // namespace

SongControls* CurrentSongControls() { return song_controls; }

void SetSongControls(SongControls* controls) { song_controls = controls; }

const std::string& CaptureDirectory() { return TheCaptureDirectory(); }

void SetCaptureDirectory(const std::string& directory) { TheCaptureDirectory() = directory; }

}  // namespace host
