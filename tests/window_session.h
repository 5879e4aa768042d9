// The program in a real window on an X display, started in a scratch
// directory on the demo song and driven from outside with xdotool: the
// fixture of the window tests. They skip where there is no display (CI
// starts Xvfb for them) and take the display one at a time.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/command_output.h"
#include "tests/run_binary.h"

namespace window_test {

using test::CommandOutput;

// The number after "NAME=" in xdotool's shell-style output.
inline int Field(const std::string& text, const std::string& name) {
  auto at = text.find(name + "=");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size() + 1);
}

inline void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

class WindowSession : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    if (CommandOutput("command -v xdotool").empty()) GTEST_SKIP() << "no xdotool";
    // One window at a time: the tests share the display and its pointer.
    // Not handed to the program: a test that dies must let the next one go.
    lock_ = open("/tmp/klangformer-window-smoke.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    if (lock_ >= 0) flock(lock_, LOCK_EX);
    directory_ = MakeTemporaryDirectory();
    std::filesystem::copy_file(KLANGFORMER_DEMO_SONG, directory_ + "/DEMO.CMF");
  }
  void TearDown() override {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
    if (lock_ >= 0) close(lock_);  // also lets go of the lock
  }

  // Starts the program on DEMO.CMF and waits for its window; then settle
  // milliseconds for the editor to draw and wait for the mouse.
  void Start(int settle = 500) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      StartOnce(settle);
      // A display too busy to take one more connection: SDL falls back to
      // a window-less driver and the program ends as without VGA. That is
      // the display's refusal, not the program's fault: start again.
      if (!window_.empty() || !ended_) return;
      auto output = ReadFileBytes(directory_ + "/out.txt");
      if (std::string(output.begin(), output.end()) != "Keine VGA-Karte gefunden\n") break;
      std::printf("the display refused a connection; starting again\n");
    }
    FAIL() << "no window appeared";
  }

  // Settings of the program's own beyond the fixture's (set before Start).
  std::vector<std::pair<std::string, std::string>> environment_;

  void StartOnce(int settle) {
    ended_ = false;
    window_.clear();
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(120);
      if (!freopen("out.txt", "w", stdout)) _exit(121);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("KLANGFORMER_CAPTURE", ".", 1);
      // Edited songs the run would lose stay in its folder.
      setenv("XDG_DATA_HOME", (directory_ + "/.data").c_str(), 1);
      // In a sanitizer build: the X, D-Bus and GL libraries that SDL loads
      // keep allocations of their own to the end; the program's own leaks
      // are checked in the headless runs.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      unsetenv("KLANGFORMER_HOST");
      for (const auto& [name, value] : environment_) setenv(name.c_str(), value.c_str(), 1);
      execl(KLANGFORMER_BINARY, KLANGFORMER_BINARY, "DEMO.CMF", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    for (int i = 0; i < 100 && window_.empty() && !ended_; ++i) {
      Pause(100);
      ended_ = waitpid(pid_, &status, WNOHANG) == pid_;
      std::istringstream(CommandOutput("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                                       " --name '^Klangformer( |$)' 2>/dev/null")) >>
          window_;
    }
    if (!window_.empty()) Pause(settle);
  }

  // Waits up to ten seconds for the program to end.
  void ExpectNormalEnd() {
    int status = 0;
    for (int i = 0; i < 500 && !ended_; ++i) {
      Pause(20);
      ended_ = waitpid(pid_, &status, WNOHANG) == pid_;
    }
    ASSERT_TRUE(ended_) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto output = ReadFileBytes(directory_ + "/out.txt");
    EXPECT_EQ(std::string(output.begin(), output.end()), "\nKel Tonmolo\n\nKlangweg 1, 12345 Musterstadt\n");
  }

  std::string Title() { return CommandOutput("xdotool getwindowname " + window_); }
  // The title once it holds part, or what it is after 10 s.
  std::string TitleOnceWith(const std::string& part) {
    std::string title = Title();
    for (int waited = 0; title.find(part) == std::string::npos && waited < 10000; waited += 50) {
      Pause(50);
      title = Title();
    }
    return title;
  }

  int Scale() {
    std::string geometry = CommandOutput("xdotool getwindowgeometry --shell " + window_);
    return std::max(1, Field(geometry, "WIDTH") / 640);
  }
  // A real pointer's click at screen pixel (x, y) of the program. Two
  // commands: a click chained to a window would be a synthetic event,
  // which windows rightly ignore.
  void ClickAt(int x, int y, const std::string& options = "") {
    const int scale = Scale();
    CommandOutput("xdotool mousemove --window " + window_ + " " + std::to_string(x * scale + scale / 2) + " " +
                  std::to_string(y * scale + scale / 2));
    Pause(150);
    CommandOutput("xdotool click " + options + " 1");
    Pause(300);
  }
#ifdef KLANGFORMER_WINDOW_PIXELS
  // The colours the window shows at the program's screen pixels x1-x2,
  // y1-y2, one word per pixel, as RRGGBB.
  std::vector<std::string> Colours(int x1, int y1, int x2, int y2) {
    const int scale = Scale();
    std::istringstream words(CommandOutput(std::string(KLANGFORMER_WINDOW_PIXELS) + " " + window_ + " " +
                                           std::to_string(x1 * scale) + " " + std::to_string(y1 * scale) + " " +
                                           std::to_string(x2 * scale) + " " + std::to_string(y2 * scale)));
    std::vector<std::string> colours;
    for (std::string word; words >> word;) colours.push_back(word);
    return colours;
  }
  std::string ColourAt(int x, int y) {
    auto colours = Colours(x, y, x, y);
    return colours.empty() ? "" : colours.front();
  }
  // The colour at (x, y) once it is expected, or what it is after 10 s: a
  // loaded machine (the sanitizers, tests beside it) may take a while over
  // a burst of clicks, and a fixed pause would make that a failure.
  std::string ColourOnceAs(int x, int y, const std::string& expected) {
    std::string colour = ColourAt(x, y);
    for (int waited = 0; colour != expected && waited < 10000; waited += 50) {
      Pause(50);
      colour = ColourAt(x, y);
    }
    return colour;
  }
#endif

  std::string directory_;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string window_;
  int lock_ = -1;
};

}  // namespace window_test
