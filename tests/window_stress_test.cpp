// The window under stress: resizes while a note is held, the window closed
// during a note, during the dialog and during the overwrite question, and
// the program started and ended many times. Every run ends with the exit
// lines and exit code 0, and no file the user did not save has changed.
// Skipped where there is no display (CI starts Xvfb for them).
#include <chrono>
#include <map>

#include "tests/window_session.h"

namespace {
using namespace window_test;

class WindowStressTest : public WindowSession {
 protected:
  void TearDown() override {
    // A button held by a test that failed must not stay down for the next.
    if (!IsSkipped()) CommandOutput("xdotool mouseup 1 2>/dev/null");
    WindowSession::TearDown();
  }

  // The files of the directory that belong to the user: all but the
  // program's standard output and the captures.
  std::map<std::string, std::vector<unsigned char>> UserFiles() const {
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      const std::string name = entry.path().filename().string();
      const std::string extension = entry.path().extension().string();
      if (name == "out.txt" || extension == ".log" || extension == ".wav" || extension == ".png") continue;
      files[name] = ReadFileBytes(entry.path().string());
    }
    return files;
  }

  // The driver's calls so far, as fmdrv.log names them.
  std::vector<std::string> DriverCalls() const {
    std::vector<std::string> calls;
    std::istringstream log(CommandOutput("cat " + directory_ + "/fmdrv.log 2>/dev/null"));
    for (std::string line; std::getline(log, line);) {
      std::istringstream fields(line);
      std::string sample, name;
      fields >> sample >> name;
      calls.push_back(name);
    }
    return calls;
  }
  // A note was played, and the last play was followed by a stop; given up
  // to 10 s to show in the log, as a loaded machine may be slow.
  static bool NoteStopped(const std::vector<std::string>& calls) {
    auto play = std::find(calls.rbegin(), calls.rend(), "play");
    return play != calls.rend() && std::find(calls.rbegin(), play, "stop") != play;
  }
  void ExpectNoteStopped() {
    auto calls = DriverCalls();
    for (int waited = 0; !NoteStopped(calls) && waited < 10000; waited += 50) {
      Pause(50);
      calls = DriverCalls();
    }
    auto play = std::find(calls.rbegin(), calls.rend(), "play");
    ASSERT_NE(play, calls.rend()) << "no note was played";
    EXPECT_NE(std::find(calls.rbegin(), play, "stop"), play) << "the last note was never stopped";
  }

  // The real pointer's button goes down at screen pixel (x, y) and stays.
  void PressAt(int x, int y) {
    const int scale = Scale();
    CommandOutput("xdotool mousemove --window " + window_ + " " + std::to_string(x * scale + scale / 2) + " " +
                  std::to_string(y * scale + scale / 2));
    Pause(150);
    CommandOutput("xdotool mousedown 1");
    Pause(300);
  }
  void ReleaseButton() {
    CommandOutput("xdotool mouseup 1");
    Pause(300);
  }
  void CloseWindow() {
#ifdef KLANGFORMER_CLOSE_WINDOW
    CommandOutput(std::string(KLANGFORMER_CLOSE_WINDOW) + " " + window_);
#else
    GTEST_SKIP() << "no close_window tool";
#endif
  }
  void WriteUserFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    WriteFileBytes(directory_ + "/" + name, bytes);
  }
};

constexpr int kPianoX = 200, kPianoY = 440;
constexpr int kSaveX = 600, kSaveY = 376;
constexpr int kLowerX = 594, kLowerY = 329;

TEST_F(WindowStressTest, ResizesDuringAHeldNoteLoseNeitherTheNoteNorItsRelease) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto files = UserFiles();
  std::string geometry = CommandOutput("xdotool getwindowgeometry --shell " + window_);
  const int width = Field(geometry, "WIDTH"), height = Field(geometry, "HEIGHT");
  PressAt(kPianoX, kPianoY);
  for (auto [w, h] : {std::pair{700, 500}, {1300, 1000}, {320, 240}, {643, 481}, {width, height}}) {
    CommandOutput("xdotool windowsize " + window_ + " " + std::to_string(w) + " " + std::to_string(h));
    Pause(150);
  }
  Pause(300);
  ReleaseButton();
  ExpectNoteStopped();
  ClickAt(600, 466);
  ExpectNormalEnd();
  EXPECT_TRUE(UserFiles() == files);
}

TEST_F(WindowStressTest, AWindowClosedDuringANoteEndsItWithTheNoteStopped) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto files = UserFiles();
  PressAt(kPianoX, kPianoY);
  CloseWindow();
  ExpectNormalEnd();
  ExpectNoteStopped();
  EXPECT_TRUE(UserFiles() == files);
}

TEST_F(WindowStressTest, AWindowClosedDuringTheDialogSavesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto files = UserFiles();
  ClickAt(kSaveX, kSaveY);
  // A name typed, so that the lower button would save it.
  CommandOutput("xdotool windowfocus " + window_ + " 2>/dev/null; xdotool type ab");
  Pause(300);
  CloseWindow();
  ExpectNormalEnd();
  EXPECT_TRUE(UserFiles() == files) << "a file was written";
}

// The button is held on " ok " when the window closes: the close cancels
// the question all the same, and the file keeps its bytes.
TEST_F(WindowStressTest, AWindowClosedDuringTheOverwriteQuestionKeepsTheFile) {
  std::vector<unsigned char> instrument(52, 0x11);
  instrument[0] = 'S', instrument[1] = 'B', instrument[2] = 'I', instrument[3] = 0x1A;
  WriteUserFile("KEEP.SBI", instrument);
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto files = UserFiles();
  ClickAt(kSaveX, kSaveY);
  ClickAt(40, 20);  // the one entry, KEEP.SBI
  ClickAt(kLowerX, kLowerY);
  PressAt(kLowerX, kLowerY);  // " ok ", held
  CloseWindow();
  ExpectNormalEnd();
  EXPECT_TRUE(UserFiles() == files) << "the file was overwritten";
}

// Start and end, by a click on Exit and by closing the window in turn.
// WINDOW_CYCLES sets how many (scripts/run-window-cycles runs 200).
TEST_F(WindowStressTest, StartAndExitCyclesEachEndNormally) {
  const char* setting = std::getenv("WINDOW_CYCLES");
  const int cycles = setting && *setting ? std::atoi(setting) : 20;
  const auto started = std::chrono::steady_clock::now();
  std::map<std::string, std::vector<unsigned char>> files;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    ASSERT_NO_FATAL_FAILURE(Start(150));
    if (cycle == 0) files = UserFiles();
    if (cycle % 2 == 0)
      ClickAt(600, 466);
    else
      CloseWindow();
    ExpectNormalEnd();
    if (HasFailure()) break;
    EXPECT_TRUE(UserFiles() == files);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d start/exit cycles in %.1f s\n", cycles, seconds);
}

}  // namespace
