// The program in a real window on an X display, driven by a real mouse:
// it starts on a song and shows the editor; a click on Exit, or closing
// the window, ends it the normal way. Skipped where there is no display
// (CI starts Xvfb for it).
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/run_binary.h"

namespace {

std::string Command(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

// The number after "NAME=" in xdotool's shell-style output.
int Field(const std::string& text, const std::string& name) {
  auto at = text.find(name + "=");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size() + 1);
}

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

class WindowSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    if (Command("command -v xdotool").empty()) GTEST_SKIP() << "no xdotool";
    // One window at a time: the tests share the display and its pointer.
    lock_ = open("/tmp/klangformer-window-smoke.lock", O_CREAT | O_RDWR, 0666);
    if (lock_ >= 0) flock(lock_, LOCK_EX);
    directory_ = MakeTemporaryDirectory();
    std::filesystem::copy_file(KLANGFORMER_DEMO_SONG, directory_ + "/DEMO.CMF");
    Start();
  }
  void TearDown() override {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
    if (lock_ >= 0) close(lock_);  // also lets go of the lock
  }

  void Start() {
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(120);
      if (!freopen("out.txt", "w", stdout)) _exit(121);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // In a sanitizer build: the X, D-Bus and GL libraries that SDL loads
      // keep allocations of their own to the end; the program's own leaks
      // are checked in the headless runs.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      unsetenv("KLANGFORMER_HOST");
      execl(KLANGFORMER_BINARY, KLANGFORMER_BINARY, "DEMO.CMF", static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 100 && window_.empty(); ++i) {
      Pause(100);
      std::istringstream(Command("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                                 " --name '^Klangformer$' 2>/dev/null")) >>
          window_;
    }
    ASSERT_FALSE(window_.empty()) << "no window appeared";
    Pause(500);  // let the editor draw and wait for the mouse
  }

  // Waits up to ten seconds for the program to end.
  void ExpectNormalEnd() {
    int status = 0;
    for (int i = 0; i < 100 && !ended_; ++i) {
      Pause(100);
      ended_ = waitpid(pid_, &status, WNOHANG) == pid_;
    }
    ASSERT_TRUE(ended_) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto output = ReadFileBytes(directory_ + "/out.txt");
    EXPECT_EQ(std::string(output.begin(), output.end()), "\nKel Tonmolo\n\nKlangweg 1, 12345 Musterstadt\n");
  }

  std::string directory_;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string window_;
  int lock_ = -1;
};

TEST_F(WindowSmokeTest, AClickOnExitEndsIt) {
  std::string geometry = Command("xdotool getwindowgeometry --shell " + window_);
  int width = Field(geometry, "WIDTH"), height = Field(geometry, "HEIGHT");
  EXPECT_EQ(width % 640, 0) << geometry;
  EXPECT_EQ(width / 640, height / 480) << "scaled by one whole factor";
  int scale = std::max(1, width / 640);
  // Two commands: a click chained to a window would be a synthetic event,
  // which windows rightly ignore. Exit is x 560-638, y 454-478.
  Command("xdotool mousemove --window " + window_ + " " + std::to_string(600 * scale) + " " +
          std::to_string(466 * scale));
  Pause(200);
  Command("xdotool click 1");
  ExpectNormalEnd();
}

#ifdef KLANGFORMER_CLOSE_WINDOW
TEST_F(WindowSmokeTest, ClosingTheWindowEndsIt) {
  Command(std::string(KLANGFORMER_CLOSE_WINDOW) + " " + window_);
  ExpectNormalEnd();
}

// Another client takes the window away without asking: the program ends
// as if it had been closed.
TEST_F(WindowSmokeTest, AWindowDestroyedFromOutsideEndsItAsAClose) {
  Command(std::string(KLANGFORMER_CLOSE_WINDOW) + " --destroy " + window_);
  ExpectNormalEnd();
}

TEST_F(WindowSmokeTest, ACutConnectionToTheDisplayEndsItAsAClose) {
  Command(std::string(KLANGFORMER_CLOSE_WINDOW) + " --kill " + window_);
  ExpectNormalEnd();
}
#endif

}  // namespace
