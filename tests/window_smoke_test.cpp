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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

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
      setenv("KLANGFORMER_CAPTURE", ".", 1);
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

  int Scale() {
    std::string geometry = Command("xdotool getwindowgeometry --shell " + window_);
    return std::max(1, Field(geometry, "WIDTH") / 640);
  }
  // A real pointer's click at screen pixel (x, y) of the program. Two
  // commands: a click chained to a window would be a synthetic event,
  // which windows rightly ignore.
  void ClickAt(int x, int y, const std::string& options = "") {
    const int scale = Scale();
    Command("xdotool mousemove --window " + window_ + " " + std::to_string(x * scale + scale / 2) + " " +
            std::to_string(y * scale + scale / 2));
    Pause(150);
    Command("xdotool click " + options + " 1");
    Pause(300);
  }
#ifdef KLANGFORMER_WINDOW_PIXELS
  // The colours the window shows at the program's screen pixels x1-x2,
  // y1-y2, one word per pixel, as RRGGBB.
  std::vector<std::string> Colours(int x1, int y1, int x2, int y2) {
    const int scale = Scale();
    std::istringstream words(Command(std::string(KLANGFORMER_WINDOW_PIXELS) + " " + window_ + " " +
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
#endif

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

#ifdef KLANGFORMER_WINDOW_PIXELS
// A slider, quick clicks on a step button, a switch and a piano key, each
// clicked with the real pointer, and the window shows the edits.
TEST_F(WindowSmokeTest, ClicksOnASliderASwitchAndAKeyTakeEffect) {
  const std::string kYellow = "FFFF55", kLightRed = "FF5555", kLightCyan = "55FFFF", kBlack = "000000";
  ClickAt(42, 17);  // the top pixel of the carrier Frequenz: 15
  EXPECT_EQ(ColourAt(40, 24), kYellow);
  EXPECT_EQ(ColourAt(40, 22), kBlack);
  ClickAt(94, 143);  // the bottom pixel of the carrier Volumen: 0
  EXPECT_EQ(ColourAt(94, 142), kBlack);
  // Twenty quick clicks on its increase button, none of them lost: 20.
  ClickAt(76, 156, "--repeat 20 --delay 5");
  EXPECT_EQ(ColourAt(94, 104), kLightRed) << "the bar of 20 reaches row 104";
  EXPECT_EQ(ColourAt(94, 102), kBlack) << "and no further";

  auto count = [](const std::vector<std::string>& colours, const std::string& colour) {
    return std::count(colours.begin(), colours.end(), colour);
  };
  auto before = Colours(517, 12, 535, 21);  // the carrier Tremolo indicator
  ClickAt(493, 16);
  auto after = Colours(517, 12, 535, 21);
  EXPECT_NE(count(before, kLightRed) > 0, count(after, kLightRed) > 0) << "the switch flipped";
  EXPECT_NE(count(before, kLightCyan) > 0, count(after, kLightCyan) > 0);

  ClickAt(200, 440);  // a piano key: the driver plays and stops
  auto log = ReadFileBytes(directory_ + "/fmdrv.log");
  std::string calls(log.begin(), log.end());
  EXPECT_NE(calls.find(" play "), std::string::npos) << calls;
  EXPECT_NE(calls.find(" stop "), std::string::npos) << calls;

  ClickAt(600, 466);
  ExpectNormalEnd();
}
#endif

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
