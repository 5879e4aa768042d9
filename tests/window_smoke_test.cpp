// The program in a real window on an X display, driven by a real mouse:
// it starts on a song, shows the editor, and a click on Exit ends it the
// normal way. Skipped where there is no display (CI starts Xvfb for it).
#include <signal.h>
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

TEST(WindowSmokeTest, TheEditorOpensInAWindowAndExitEndsIt) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display";
  if (Command("command -v xdotool").empty()) GTEST_SKIP() << "no xdotool";

  std::string directory = MakeTemporaryDirectory();
  std::filesystem::copy_file(KLANGFORMER_DEMO_SONG, directory + "/DEMO.CMF");
  std::string out_path = directory + "/out.txt";

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(120);
    if (!freopen(out_path.c_str(), "w", stdout)) _exit(121);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("KLANGFORMER_HOST");
    execl(KLANGFORMER_BINARY, KLANGFORMER_BINARY, "DEMO.CMF", static_cast<char*>(nullptr));
    _exit(127);
  }

  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::istringstream(Command("xdotool search --name '^Klangformer$' 2>/dev/null")) >> window;
  }
  ASSERT_FALSE(window.empty()) << "no window appeared";
  std::string geometry = Command("xdotool getwindowgeometry --shell " + window);
  int width = Field(geometry, "WIDTH"), height = Field(geometry, "HEIGHT");
  EXPECT_EQ(width % 640, 0) << geometry;
  EXPECT_EQ(width / 640, height / 480) << "scaled by one whole factor";
  int scale = std::max(1, width / 640);

  // Let the editor settle, then click on Exit (x 560-638, y 454-478).
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // Two commands: a click chained to a window would be a synthetic event,
  // which windows rightly ignore.
  Command("xdotool mousemove --window " + window + " " + std::to_string(600 * scale) + " " +
          std::to_string(466 * scale));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Command("xdotool click 1");

  int status = 0;
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ended = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "the program did not end after the click on Exit";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto output = ReadFileBytes(out_path);
  EXPECT_EQ(std::string(output.begin(), output.end()), "\nKel Tonmolo\n\nKlangweg 1, 12345 Musterstadt\n");
  std::filesystem::remove_all(directory);
}

}  // namespace
