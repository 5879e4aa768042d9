// Figures of the editor on the window host: press-to-first-sample of the
// test note and of a piano key (median and worst over 200 presses) with
// the sound device open and after an idle spell that let it go, through
// SDL's real audio path with its silent driver; the time of ShowInstrument;
// the whole program's idle CPU and wake-ups with its window open for 10 s,
// side by side with a plain SDL window waiting for events, in the same
// run; and the whole program's CPU while a press is held in the Load
// dialog for 5 s in a window; Ctrl+P to the first sample of the song under
// the editor, and the process's CPU with the song playing against the
// editor alone. A bench, not a test: it prints what it
// measures. The short form (--short: 10 presses, 2 s spells) is what CI
// runs under ThreadSanitizer, for the real audio path.
//
//   editor_audio_bench [--short] SONG.CMF KLANGFORMER_BINARY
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

#include "bench/bench_commands.h"
#include "bench/onset_probe.h"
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

using bench::Shell;
using bench::Sleep;

using Clock = std::chrono::steady_clock;
// A case or a program that ended early (under a sanitizer: a finding):
// the bench's exit code says so.
bool failed = false;
int presses = 200;
int idle_seconds = 10;
int held_seconds = 5;

using bench::NowNs;
using bench::onset_ns;
using bench::onset_wanted;
using bench::ProbedHost;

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

void Click(int x, int y) {
  Push(SDL_MOUSEBUTTONDOWN, x, y);
  Push(SDL_MOUSEBUTTONUP, x, y);
  Sleep(100);
}

// Milliseconds from each press to its first sounding sample.
std::vector<double> TimePresses(int x, int y, bool idle_first) {
  std::vector<double> times;
  for (int i = 0; i < presses; ++i) {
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
              times.back(), times.size(), presses);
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

void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 mod) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

void PressControlP() {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_P, KMOD_LCTRL);
  PushKey(SDL_KEYUP, SDL_SCANCODE_P, KMOD_LCTRL);
}

double ProcessCpuSeconds() {
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  return double(cpu.tv_sec) + double(cpu.tv_nsec) / 1e9;
}

// Percent of a core the whole process takes over the next seconds.
double CpuPercentOver(int seconds) {
  const double before = ProcessCpuSeconds();
  const auto start = Clock::now();
  Sleep(seconds * 1000);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return (ProcessCpuSeconds() - before) / wall * 100.0;
}

// Ctrl+P to the song's first sounding sample, each time from a stopped
// song whose sound has died away; then what the song costs while it plays
// against the editor waiting alone, over the same length of time.
void PlayAndTime() {
  Sleep(1500);
  std::vector<double> times;
  for (int i = 0; i < presses; ++i) {
    onset_ns = 0;
    onset_wanted = true;
    const int64_t pressed = NowNs();
    PressControlP();
    for (int wait = 0; wait < 2000 && onset_ns == 0; ++wait) Sleep(1);
    onset_wanted = false;
    if (onset_ns != 0) times.push_back(double(onset_ns - pressed) / 1e6);
    Sleep(200);
    PressControlP();  // stop
    Sleep(400);       // rung out: the song rests again
  }
  std::sort(times.begin(), times.end());
  Print("Ctrl+P to the song's first sample:", times);
  Sleep(4000);  // the device let go after its rest
  const double alone = CpuPercentOver(held_seconds);
  PressControlP();
  const double playing = CpuPercentOver(held_seconds);
  std::printf("whole process, %d s each (%s, silent audio driver):\n", held_seconds,
              std::getenv("DISPLAY") ? "window" : "dummy video");
  std::printf("  editor alone, waiting:             %.2f %% of a core\n", alone);
  std::printf("  editor with the song under it:     %.2f %% of a core\n", playing);
  std::fflush(stdout);
  _exit(0);
}

void RunSongCase(const char* song) {
  // In a real window where there is a display: the idle figure beside it
  // is a window's too.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto host = std::make_unique<ProbedHost>(host::SdlHost::kDefaultAudioRestMs);
  the_host = host.get();
  machine::BootMachine(std::move(host));
  InitFmDriver();
  std::thread(PlayAndTime).detach();
  RunProgram({song});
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

// Times any thread of the process went to sleep and was woken: its
// voluntary context switches, summed over its threads.
long long Wakes(pid_t pid) {
  long long wakes = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) wakes += std::stoll(line.substr(24));
  }
  return wakes;
}

// A plain SDL window that waits for events and does nothing else: the
// least an idle window can cost.
[[noreturn]] void PlainWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(1);
  SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer) {
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  for (SDL_Event event; SDL_WaitEvent(&event);)
    if (event.type == SDL_QUIT) break;
  _exit(0);
}

pid_t StartProgram(const char* binary, const char* song, const std::string& directory = "") {
  std::fflush(stdout);  // the child's freopen would write what is buffered again
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("KLANGFORMER_HOST");
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(120);
    if (!freopen("/dev/null", "w", stdout)) _exit(121);
    if (song)
      execl(binary, binary, song, static_cast<char*>(nullptr));
    else
      execl(binary, binary, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The idle editor (after its sound device has been let go) and a plain
// SDL window, measured over the same seconds.
void MeasureIdleCpu(const char* binary, const char* song) {
  const pid_t editor = StartProgram(binary, song);
  std::fflush(stdout);
  const pid_t plain = fork();
  if (plain == 0) PlainWindow();
  Sleep(4000);  // started, drawn, and the sound device let go after its 3 s
  if (waitpid(editor, nullptr, WNOHANG) == editor || waitpid(plain, nullptr, WNOHANG) == plain) {
    std::printf("idle CPU: a window did not keep running\n");
    failed = true;
    return;
  }
  const double editor_before = CpuSeconds(editor), plain_before = CpuSeconds(plain);
  const long long editor_wakes = Wakes(editor), plain_wakes = Wakes(plain);
  Sleep(idle_seconds * 1000);
  const double seconds = idle_seconds;
  std::printf("idle, whole process, %d s (%s), side by side:\n", idle_seconds,
              std::getenv("DISPLAY") ? "window" : "dummy video");
  std::printf("  editor:            %.3f %% of a core, %.2f wake-ups/s\n",
              (CpuSeconds(editor) - editor_before) / seconds * 100.0, double(Wakes(editor) - editor_wakes) / seconds);
  std::printf("  plain SDL window:  %.3f %% of a core, %.2f wake-ups/s\n",
              (CpuSeconds(plain) - plain_before) / seconds * 100.0, double(Wakes(plain) - plain_wakes) / seconds);
  Stop(editor);
  Stop(plain);
}

// A press held on the Load dialog's list (the program started without a
// song, in a folder of 10 songs), pressed with the real pointer.
void MeasureHeldPress(const char* binary, const std::filesystem::path& song) {
  if (!std::getenv("DISPLAY") || Shell("command -v xdotool").empty()) {
    std::printf("held press in the Load dialog: needs an X display and xdotool\n");
    return;
  }
  char scratch[] = "/tmp/klangformer-bench-XXXXXX";
  if (!mkdtemp(scratch)) return;
  for (int i = 0; i < 10; ++i)
    std::filesystem::copy_file(song, std::string(scratch) + "/SONG" + std::to_string(i) + ".CMF");
  const pid_t pid = StartProgram(binary, nullptr, scratch);
  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i) {
    Sleep(100);
    window = Shell("xdotool search --onlyvisible --pid " + std::to_string(pid) + " --name '^Klangformer' 2>/dev/null");
    if (auto end = window.find('\n'); end != std::string::npos) window.erase(end);
  }
  if (window.empty()) {
    std::printf("held press in the Load dialog: no window\n");
    Stop(pid);
    std::filesystem::remove_all(scratch);
    return;
  }
  Sleep(1000);
  const std::string geometry = Shell("xdotool getwindowgeometry --shell " + window);
  const auto at = geometry.find("WIDTH=");
  const int scale = at == std::string::npos ? 1 : std::max(1, std::atoi(geometry.c_str() + at + 6) / 640);
  Shell("xdotool mousemove --window " + window + " " + std::to_string(50 * scale) + " " + std::to_string(20 * scale));
  Sleep(200);
  Shell("xdotool mousedown 1");
  Sleep(500);
  const double before = CpuSeconds(pid);
  Sleep(held_seconds * 1000);
  const double used = CpuSeconds(pid) - before;
  Shell("xdotool mouseup 1");
  if (waitpid(pid, nullptr, WNOHANG) == pid) {
    std::printf("held press in the Load dialog: the program did not keep running\n");
    failed = true;
  }
  std::printf("held press in the Load dialog, window, %d s, 10 files: %.1f %% of a core (whole process)\n",
              held_seconds, used / held_seconds * 100.0);
  Stop(pid);
  std::filesystem::remove_all(scratch);
}

// kind: 0 the device open, 1 after an idle spell, 2 the song under the editor.
void RunCaseInChild(const char* song, int kind) {
  std::fflush(stdout);
  pid_t pid = fork();
  const bool idle = kind == 1;
  if (pid == 0 && kind == 2) RunSongCase(song);
  if (pid == 0) RunEditorCase(song, idle);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::printf("the %s case ended with status %d\n", kind == 2 ? "song" : idle ? "idle" : "open device", status);
    failed = true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--short") {
    presses = 10;
    idle_seconds = 2;
    held_seconds = 2;
    ++argv;
    --argc;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: editor_audio_bench [--short] SONG.CMF KLANGFORMER_BINARY\n");
    return 2;
  }
  // The program takes a file name of the current directory.
  const std::filesystem::path song = std::filesystem::absolute(argv[1]);
  const std::string binary = std::filesystem::absolute(argv[2]).string();
  std::filesystem::current_path(song.parent_path());
  const std::string name = song.filename().string();
  TimeShowInstrument();
  RunCaseInChild(name.c_str(), 0);
  RunCaseInChild(name.c_str(), 1);
  RunCaseInChild(name.c_str(), 2);
  MeasureIdleCpu(binary.c_str(), name.c_str());
  MeasureHeldPress(binary.c_str(), song);
  return failed ? 1 : 0;
}
