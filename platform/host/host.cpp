#include "platform/host/host.h"

#include "platform/host/headless_host.h"

namespace host {
namespace {

std::unique_ptr<Host>& TheHost() {
  static std::unique_ptr<Host> the_host;
  return the_host;
}

std::string& TheCaptureDirectory() {
  static std::string directory;
  return directory;
}

}  // namespace

Host& CurrentHost() {
  // Until the machine boots a host of its own choice, a silent headless one.
  if (!TheHost()) TheHost() = std::make_unique<HeadlessHost>(std::vector<ScriptStep>{});
  return *TheHost();
}

void SetHost(std::unique_ptr<Host> host) {
  if (TheHost()) TheHost()->Shutdown();
  TheHost() = std::move(host);
}

const std::string& CaptureDirectory() { return TheCaptureDirectory(); }

void SetCaptureDirectory(const std::string& directory) { TheCaptureDirectory() = directory; }

}  // namespace host
