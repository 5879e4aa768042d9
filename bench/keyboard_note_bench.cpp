// Figures of the computer keyboard as a piano in the window: key press to
// the first sounding sample of its note, median and worst of 30, beside
// the mouse's press on the drawn piano taken in turns with it in the same
// run. The presses are real X events (XTest, through one xdotool reading
// its commands from a pipe, so that no process start is timed); the sound
// goes through SDL's audio path with its silent driver, and the bench's
// onset probe notes the first non-zero sample. A bench, not a test: it
// prints what it measures. Needs an X display (Xvfb) and xdotool.
//
//   keyboard_note_bench SONG.CMF
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_commands.h"
#include "bench/onset_probe.h"
#include "driver/fm_driver_access.h"
#include "platform/boot.h"
#include "shell/startup.h"

namespace {

using bench::Sleep;
using test::CommandOutput;

constexpr int kPresses = 30;

// One xdotool for the whole run: each line written is done at once.
class Xdotool {
 public:
  Xdotool() : pipe_(popen("xdotool -", "w")) {}
  ~Xdotool() {
    if (pipe_) pclose(pipe_);
  }
  void Do(const std::string& command) {
    std::fputs((command + "\n").c_str(), pipe_);
    std::fflush(pipe_);
  }

 private:
  FILE* pipe_;
};

// Until the note before has died away: the last block rendered silent.
void WaitForSilence() {
  for (int wait = 0; wait < 3000 && !bench::last_block_silent; ++wait) Sleep(1);
  Sleep(50);
}

// Milliseconds from the press (the moment its command is written) to the
// first sounding sample, or a negative number for a press that sounded
// nothing within a second.
double TimeOne(Xdotool& xdotool, const std::string& press, const std::string& release) {
  WaitForSilence();
  bench::onset_ns = 0;
  bench::onset_wanted = true;
  const int64_t pressed = bench::NowNs();
  xdotool.Do(press);
  for (int wait = 0; wait < 1000 && bench::onset_ns == 0; ++wait) Sleep(1);
  bench::onset_wanted = false;
  const int64_t onset = bench::onset_ns;
  Sleep(30);
  xdotool.Do(release);
  return onset ? double(onset - pressed) / 1e6 : -1;
}

void Print(const char* what, std::vector<double> times) {
  const size_t asked = times.size();
  times.erase(std::remove_if(times.begin(), times.end(), [](double time) { return time < 0; }), times.end());
  if (times.empty()) {
    std::printf("%-44s no sound\n", what);
    return;
  }
  std::sort(times.begin(), times.end());
  std::printf("%-44s median %6.2f ms, worst %6.2f ms (%zu of %zu sounded)\n", what, times[times.size() / 2],
              times.back(), times.size(), asked);
}

// On its own thread while the editor runs on the main one.
void PressAndTime() {
  Sleep(1500);  // the window is up and waiting
  std::string window = CommandOutput("xdotool search --onlyvisible --pid " + std::to_string(getpid()) +
                                     " --name '^Klangformer' 2>/dev/null");
  if (auto end = window.find('\n'); end != std::string::npos) window.erase(end);
  if (window.empty()) {
    std::printf("keyboard note bench: no window\n");
    std::fflush(stdout);
    _exit(1);
  }
  const std::string geometry = CommandOutput("xdotool getwindowgeometry --shell " + window);
  const auto at = geometry.find("WIDTH=");
  const int scale = at == std::string::npos ? 1 : std::max(1, std::atoi(geometry.c_str() + at + 6) / 640);
  Xdotool xdotool;
  const auto move = [&](int x, int y) {
    xdotool.Do("mousemove --window " + window + " " + std::to_string(x * scale) + " " + std::to_string(y * scale));
    Sleep(50);
  };
  xdotool.Do("windowfocus --sync " + window);
  // The fastest release on both operators, so that a note dies away at once.
  for (int y : {143, 323}) {
    move(302, y);
    xdotool.Do("click 1");
    Sleep(100);
  }
  // Z (the lowest C of the rows) and the mouse on the drawn piano, in
  // turns, so that both meet the same conditions; the device stays open.
  std::vector<double> keys, clicks;
  for (int i = 0; i < kPresses; ++i) {
    move(200, 440);
    keys.push_back(TimeOne(xdotool, "keydown z", "keyup z"));
    clicks.push_back(TimeOne(xdotool, "mousedown 1", "mouseup 1"));
  }
  std::printf("press to first sample, window (X events through XTest), device open, %d each in turns:\n", kPresses);
  Print("  key Z (the keyboard's piano):", keys);
  Print("  mouse on the drawn piano:", clicks);
  std::fflush(stdout);
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: keyboard_note_bench SONG.CMF\n");
    return 2;
  }
  if (!std::getenv("DISPLAY") || CommandOutput("command -v xdotool").empty()) {
    std::printf("keyboard note bench: needs an X display and xdotool\n");
    return 1;
  }
  // The program takes a file name of the current directory.
  const std::filesystem::path song = std::filesystem::absolute(argv[1]);
  std::filesystem::current_path(song.parent_path());
  const std::string name = song.filename().string();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  machine::BootMachine(std::make_unique<bench::ProbedHost>(host::SdlHost::kDefaultAudioRestMs));
  InitFmDriver();
  std::thread(PressAndTime).detach();
  RunProgram({name});
  return 1;  // the program ended before the bench did
}
