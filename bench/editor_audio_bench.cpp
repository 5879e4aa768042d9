// Figures of the editor on the window host: press-to-first-sample of the
// test note and of a piano key (median and worst over 200 presses) with
// the sound device open and after an idle spell that let it go, through
// SDL's real audio path with its silent driver; the time of ShowInstrument;
// Ctrl+P to the first sample of the song under the editor, and the
// process's CPU with the song playing against the editor alone. Then, each
// beside its floor, a plain SDL window measured over the same seconds:
// the whole program's idle CPU and wake-ups with its window open for 10 s
// against a plain window waiting for events, and, in a real X window
// (xdotool), its CPU and wake-ups while a press is held for 5 s on the
// Load dialog's list in a folder of 10 and of 5,000 songs, against a plain
// window with a press held on it. Those CPU figures are nanoseconds on a
// core from the threads' schedstat, fine enough for figures near zero. A
// bench, not a test: it prints what it measures. The short form (--short:
// 10 presses, 2 s spells) is what CI runs under ThreadSanitizer, for the
// real audio path.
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
#include <map>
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

using bench::Sleep;
using test::CommandOutput;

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

// What each thread of a process has used so far, by thread id: its time
// on a core, the first field of its schedstat (nanoseconds, where
// /proc/PID/stat counts 10 ms ticks, too coarse for figures near zero),
// and its wake-ups, the times it went to sleep and was woken (voluntary
// context switches).
struct ThreadUse {
  long long cpu_ns = 0;
  long long wakes = 0;
};
struct ProcessUse {
  std::map<std::string, ThreadUse> threads;
  Clock::time_point at;
};

ProcessUse ReadUse(pid_t pid) {
  ProcessUse use;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    ThreadUse& thread = use.threads[task.path().filename().string()];
    std::ifstream(task.path() / "schedstat") >> thread.cpu_ns;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) thread.wakes = std::stoll(line.substr(24));
  }
  use.at = Clock::now();
  return use;
}

struct Rates {
  double cpu_percent = 0;
  double wakes_per_second = 0;
  bool thread_ended = false;
};

// Percent of a core and wake-ups per second since `before`, over the
// threads running now: one started in between counts from nothing; one
// that ended in between took its figures with it, and the line says so.
Rates RatesSince(pid_t pid, const ProcessUse& before) {
  const ProcessUse now = ReadUse(pid);
  long long cpu_ns = 0, wakes = 0;
  for (const auto& [tid, thread] : now.threads) {
    const auto then = before.threads.find(tid);
    const ThreadUse start = then == before.threads.end() ? ThreadUse{} : then->second;
    cpu_ns += thread.cpu_ns - start.cpu_ns;
    wakes += thread.wakes - start.wakes;
  }
  const double seconds = std::chrono::duration<double>(now.at - before.at).count();
  const bool ended = std::any_of(before.threads.begin(), before.threads.end(),
                                 [&](const auto& thread) { return now.threads.count(thread.first) == 0; });
  return {double(cpu_ns) / 1e9 / seconds * 100.0, double(wakes) / seconds, ended};
}

const char* EndedNote(const Rates& rates) { return rates.thread_ended ? " (a thread ended, its share left out)" : ""; }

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

pid_t StartPlainWindow() {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) PlainWindow();
  return pid;
}

bool Running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != pid; }

// The idle editor (after its sound device has been let go) and a plain
// SDL window, measured over the same seconds.
void MeasureIdleCpu(const char* binary, const char* song) {
  const pid_t editor = StartProgram(binary, song);
  const pid_t plain = StartPlainWindow();
  Sleep(4000);  // started, drawn, and the sound device let go after its 3 s
  if (!Running(editor) || !Running(plain)) {
    std::printf("idle CPU: a window did not keep running\n");
    failed = true;
    return;
  }
  const ProcessUse editor_before = ReadUse(editor), plain_before = ReadUse(plain);
  Sleep(idle_seconds * 1000);
  const Rates editor_idle = RatesSince(editor, editor_before), plain_idle = RatesSince(plain, plain_before);
  std::printf("idle, whole process, %d s (%s), side by side:\n", idle_seconds,
              std::getenv("DISPLAY") ? "window" : "dummy video");
  std::printf("  editor:            %.3f %% of a core, %.2f wake-ups/s%s\n", editor_idle.cpu_percent,
              editor_idle.wakes_per_second, EndedNote(editor_idle));
  std::printf("  plain SDL window:  %.3f %% of a core, %.2f wake-ups/s%s\n", plain_idle.cpu_percent,
              plain_idle.wakes_per_second, EndedNote(plain_idle));
  Stop(editor);
  Stop(plain);
}

// The id of the visible window of `pid` named as `name` (a regular
// expression) once it is up; empty if none came within 10 s. --all: both
// conditions, where xdotool's search takes either by default and would
// find another program's window of that name.
std::string WindowOf(pid_t pid, const std::string& name) {
  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i) {
    Sleep(100);
    window = CommandOutput("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '" + name +
                           "' 2>/dev/null");
    if (auto end = window.find('\n'); end != std::string::npos) window.erase(end);
  }
  return window;
}

// A press held on the Load dialog's list (the program started without a
// song, in a folder of `files` songs), pressed with the real pointer;
// beside it, over the same seconds, a plain SDL window with a press held
// on it. The one pointer holds one press, so the plain window's is sent
// to it as an X event (xdotool's --window form), which SDL takes as a
// press like any other; the pointer stays out of the plain window, whose
// SDL would let go of the press when the pointer left it.
void MeasureHeldPress(const char* binary, const std::filesystem::path& song, int files) {
  char scratch[] = "/tmp/klangformer-bench-XXXXXX";
  if (!mkdtemp(scratch)) return;
  // One copy of the song and hard links to it: thousands of names at once.
  const std::filesystem::path first = std::filesystem::path(scratch) / "S0000.CMF";
  std::filesystem::copy_file(song, first);
  for (int i = 1; i < files; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%04d.CMF", i);
    std::filesystem::create_hard_link(first, std::filesystem::path(scratch) / name);
  }
  const pid_t plain = StartPlainWindow();
  const pid_t editor = StartProgram(binary, nullptr, scratch);
  const auto started = Clock::now();
  const std::string plain_window = WindowOf(plain, "^plain$");
  const std::string window = WindowOf(editor, "^Klangformer");
  if (plain_window.empty() || window.empty()) {
    std::printf("held press in the Load dialog, %d files: no window\n", files);
  } else {
    Sleep(1000);
    const std::string geometry = CommandOutput("xdotool getwindowgeometry --shell " + window);
    const auto at = geometry.find("WIDTH=");
    const int scale = at == std::string::npos ? 1 : std::max(1, std::atoi(geometry.c_str() + at + 6) / 640);
    // The editor above the plain window, for the pointer to be on it alone.
    CommandOutput("xdotool windowraise " + window);
    CommandOutput("xdotool mousemove --window " + window + " " + std::to_string(50 * scale) + " " +
                  std::to_string(20 * scale));
    Sleep(200);
    CommandOutput("xdotool mousedown --window " + plain_window + " 1");
    CommandOutput("xdotool mousedown 1");
    // Measured once the sound device has been let go, 3 s after the start,
    // as the idle figure is.
    std::this_thread::sleep_until(
        std::max(started + std::chrono::seconds(4), Clock::now() + std::chrono::milliseconds(500)));
    const ProcessUse editor_before = ReadUse(editor), plain_before = ReadUse(plain);
    Sleep(held_seconds * 1000);
    const Rates editor_held = RatesSince(editor, editor_before), plain_held = RatesSince(plain, plain_before);
    CommandOutput("xdotool mouseup 1");
    if (!Running(editor) || !Running(plain)) {
      std::printf("held press in the Load dialog, %d files: a window did not keep running\n", files);
      failed = true;
    }
    std::printf(
        "held press in the Load dialog, window, %d s, %d files: editor %.3f %% of a core, %.2f wake-ups/s%s; "
        "plain SDL window with a press held: %.3f %%, %.2f wake-ups/s%s\n",
        held_seconds, files, editor_held.cpu_percent, editor_held.wakes_per_second, EndedNote(editor_held),
        plain_held.cpu_percent, plain_held.wakes_per_second, EndedNote(plain_held));
  }
  Stop(editor);
  Stop(plain);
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
  if (!std::getenv("DISPLAY") || CommandOutput("command -v xdotool").empty()) {
    std::printf("held press in the Load dialog: needs an X display and xdotool\n");
  } else {
    for (int files : {10, 5000}) MeasureHeldPress(binary.c_str(), song, files);
  }
  return failed ? 1 : 0;
}
