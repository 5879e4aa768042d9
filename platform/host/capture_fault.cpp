// Captures that cannot be written, named once and turned into a failing exit code.

#include "platform/host/capture_fault.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/machine/dos.h"

namespace host {
namespace {

// The driver's logs are flushed from the audio thread, screens and sound
// written from the program's.
std::mutex fault_mutex;
// Each capture reported once: written by ReportCaptureFault and
// ClearCaptureFaults, under the mutex.
std::set<std::string> faulted_paths;

}  // namespace

void ReportCaptureFault(const std::string& path, int error) {
  std::lock_guard<std::mutex> lock(fault_mutex);
  if (!faulted_paths.insert(path).second) return;
  std::fprintf(stderr, "klangformer machine: cannot write the capture %s%s%s\n", path.c_str(), error ? ": " : "",
               error ? std::strerror(error) : "");
  std::fflush(stderr);
  dos::SetFailureExitCode(kCaptureFaultExitCode);
}

void ClearCaptureFaults() {
  std::lock_guard<std::mutex> lock(fault_mutex);
  faulted_paths.clear();
}

}  // namespace host
