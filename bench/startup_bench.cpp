// Figures of a normal headless run of the program on a song: the time from
// start to the first frame the host shows, and the peak memory. A bench
// program, not a test: it prints what it measures.
//
//   startup_bench SONG.CMF
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/fm_driver_access.h"
#include "platform/boot.h"
#include "platform/graphics/graphics.h"
#include "platform/host/headless_host.h"
#include "platform/machine/dos.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point started;
double first_frame_ms = -1;

// The headless host, noting when it first has a drawn screen to show.
class TimingHost : public host::HeadlessHost {
 public:
  TimingHost() : HeadlessHost({}) {}
  host::MouseState ReadMouse() override {
    if (first_frame_ms < 0 && gfx::IsOn() && gfx::ScreenVersion() != version_at_open_)
      first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    return HeadlessHost::ReadMouse();
  }
  bool OpenDisplay() override {
    version_at_open_ = gfx::ScreenVersion() + 1;  // the mode switch itself clears the screen
    return HeadlessHost::OpenDisplay();
  }

 private:
  uint64_t version_at_open_ = 0;
};

void PrintFigures() {
  double total_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(stderr, "start to first frame: %.2f ms\n", first_frame_ms);
  std::fprintf(stderr, "whole run:            %.2f ms\n", total_ms);
  std::fprintf(stderr, "peak memory:          %ld KiB\n", usage.ru_maxrss);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_bench SONG.CMF\n");
    return 2;
  }
  started = Clock::now();
  machine::BootMachine(std::make_unique<TimingHost>());
  dos::AddExitHook(PrintFigures);
  InitFmDriver();
  RunProgram({argv[1]});
}
