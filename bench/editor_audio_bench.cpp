// Figures of the editor on the window host: press-to-first-sample of the
// test note and of a piano key (median and worst over 200 presses) with
// the sound device open and after an idle spell that let it go, through
// SDL's real audio path with its silent driver; the time of ShowInstrument;
// and the whole program's idle CPU with its window open for 10 s. A bench,
// not a test: it prints what it measures.
//
//   editor_audio_bench SONG.CMF KLANGFORMER_BINARY
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/fm_driver_access.h"
#include "editor/editor_screen.h"
#include "editor/parameter_display.h"
#include "platform/boot.h"
#include "platform/graphics/graphics.h"
#include "platform/host/headless_host.h"
#include "platform/host/sdl_host.h"
#include "platform/machine_reset.h"
#include "platform/settings.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPresses = 200;

std::atomic<bool> onset_wanted{false};
std::atomic<int64_t> onset_ns{0};

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The driver as the host's sound, noting when the first sounding sample
// after a press is rendered.
class OnsetProbe : public host::AudioSource {
 public:
  explicit OnsetProbe(host::AudioSource* source) : source_(source) {}
  void Render(int16_t* samples, int frames) override {
    const int64_t start = NowNs();
    source_->Render(samples, frames);
    if (!onset_wanted) return;
    for (int i = 0; i < frames; ++i)
      if (samples[i] != 0) {
        onset_ns = start + int64_t(i) * 1'000'000'000 / host::SdlHost::kRate;
        onset_wanted = false;
        return;
      }
  }
  bool Resting() const override { return source_->Resting(); }

 private:
  host::AudioSource* source_;
};

class ProbedHost : public host::SdlHost {
 public:
  explicit ProbedHost(Uint32 rest_ms) : SdlHost(rest_ms) {}
  void SetAudioSource(host::AudioSource* source) override {
    probe_ = source ? std::make_unique<OnsetProbe>(source) : nullptr;
    SdlHost::SetAudioSource(probe_.get());
  }

 private:
  std::unique_ptr<OnsetProbe> probe_;
};

ProbedHost* the_host = nullptr;

void Push(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Click(int x, int y) {
  Push(SDL_MOUSEBUTTONDOWN, x, y);
  Push(SDL_MOUSEBUTTONUP, x, y);
  Sleep(100);
}

// Milliseconds from each press to its first sounding sample.
std::vector<double> TimePresses(int x, int y, bool idle_first) {
  std::vector<double> times;
  for (int i = 0; i < kPresses; ++i) {
    if (idle_first)
      for (int wait = 0; wait < 5000 && !the_host->audio_resting(); wait += 5) Sleep(5);
    onset_ns = 0;
    onset_wanted = true;
    const int64_t pressed = NowNs();
    Push(SDL_MOUSEBUTTONDOWN, x, y);
    for (int wait = 0; wait < 1000 && onset_ns == 0; ++wait) Sleep(1);
    onset_wanted = false;
    if (onset_ns != 0) times.push_back(double(onset_ns - pressed) / 1e6);
    Sleep(20);
    Push(SDL_MOUSEBUTTONUP, x, y);
    Sleep(60);
  }
  std::sort(times.begin(), times.end());
  return times;
}

void Print(const char* what, const std::vector<double>& times) {
  if (times.empty()) {
    std::printf("%-38s no sound\n", what);
    return;
  }
  std::printf("%-38s median %6.2f ms, worst %6.2f ms (%zu of %d sounded)\n", what, times[times.size() / 2],
              times.back(), times.size(), kPresses);
}

// Run on its own thread while the editor runs on the main one.
void PressAndTime(bool idle) {
  Sleep(1500);  // the editor is up and waiting
  // The fastest release on both operators, so that a note dies away at once.
  Click(302, 143);
  Click(302, 323);
  Print(idle ? "piano key, after an idle spell:" : "piano key, device open:", TimePresses(200, 440, idle));
  Click(493, 375);  // Test on; the presses go to an empty spot of the panels
  Print(idle ? "test note, after an idle spell:" : "test note, device open:", TimePresses(460, 300, idle));
  std::fflush(stdout);
  _exit(0);
}

void RunEditorCase(const char* song, bool idle) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto host = std::make_unique<ProbedHost>(idle ? 50 : host::SdlHost::kDefaultAudioRestMs);
  the_host = host.get();
  machine::BootMachine(std::move(host));
  InitFmDriver();
  std::thread(PressAndTime, idle).detach();
  RunProgram({song});
}

void TimeShowInstrument() {
  machine::Settings settings;
  settings.host = machine::Settings::HostKind::kHeadless;
  settings.fm_driver_interrupt.reset();
  machine::ResetMachine(std::make_unique<host::HeadlessHost>(std::vector<host::ScriptStep>{}), settings);
  gfx::Init(gfx::kVgaDriver, gfx::kVgaHighMode, "");
  DrawEditorScreen();
  for (bool full : {true, false}) {
    constexpr int kRuns = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < kRuns; ++i) ShowInstrument(full);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRuns;
    std::printf("ShowInstrument(full = %-5s):            %8.1f us\n", full ? "true" : "false", us);
  }
}

double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  std::vector<std::string> fields;
  while (stat >> field) fields.push_back(field);
  if (fields.size() < 15) return 0;
  return double(std::stoll(fields[13]) + std::stoll(fields[14])) / double(sysconf(_SC_CLK_TCK));
}

void MeasureIdleCpu(const char* binary, const char* song) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("KLANGFORMER_HOST");
    if (!freopen("/dev/null", "w", stdout)) _exit(121);
    execl(binary, binary, song, static_cast<char*>(nullptr));
    _exit(127);
  }
  Sleep(1000);  // started and drawn
  if (waitpid(pid, nullptr, WNOHANG) == pid) {
    std::printf("idle CPU: %s did not keep running\n", binary);
    return;
  }
  const double before = CpuSeconds(pid);
  Sleep(10000);
  const double used = CpuSeconds(pid) - before;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::printf("idle CPU, whole process, 10 s (%s):  %.2f %% of a core\n",
              std::getenv("DISPLAY") ? "window" : "dummy video", used / 10.0 * 100.0);
}

void RunCaseInChild(const char* song, bool idle) {
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) RunEditorCase(song, idle);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: editor_audio_bench SONG.CMF KLANGFORMER_BINARY\n");
    return 2;
  }
  // The program takes a file name of the current directory.
  const std::filesystem::path song = std::filesystem::absolute(argv[1]);
  const std::string binary = std::filesystem::absolute(argv[2]).string();
  std::filesystem::current_path(song.parent_path());
  const std::string name = song.filename().string();
  TimeShowInstrument();
  RunCaseInChild(name.c_str(), false);
  RunCaseInChild(name.c_str(), true);
  MeasureIdleCpu(binary.c_str(), name.c_str());
}
