// The program in a real window on an X display, driven by a real mouse:
// it starts on a song and shows the editor; a click on Exit, or closing
// the window, ends it the normal way. Skipped where there is no display
// (CI starts Xvfb for it).
#include "tests/window_session.h"

namespace {
using namespace window_test;

class WindowSmokeTest : public WindowSession {
 protected:
  void SetUp() override {
    WindowSession::SetUp();
    if (!IsSkipped()) Start();
  }
};

TEST_F(WindowSmokeTest, AClickOnExitEndsIt) {
  std::string geometry = CommandOutput("xdotool getwindowgeometry --shell " + window_);
  int width = Field(geometry, "WIDTH"), height = Field(geometry, "HEIGHT");
  EXPECT_EQ(width % 640, 0) << geometry;
  EXPECT_EQ(width / 640, height / 480) << "scaled by one whole factor";
  int scale = std::max(1, width / 640);
  // The window manager is asked never to make it smaller than the picture.
  if (!CommandOutput("command -v xprop").empty()) {
    EXPECT_NE(CommandOutput("xprop -id " + window_ + " WM_NORMAL_HINTS").find("minimum size: 640 by 480"),
              std::string::npos)
        << CommandOutput("xprop -id " + window_ + " WM_NORMAL_HINTS");
  }
  // Two commands: a click chained to a window would be a synthetic event,
  // which windows rightly ignore. Exit is x 560-638, y 454-478.
  CommandOutput("xdotool mousemove --window " + window_ + " " + std::to_string(600 * scale) + " " +
                std::to_string(466 * scale));
  Pause(200);
  CommandOutput("xdotool click 1");
  ExpectNormalEnd();
}

// A name typed with no pause between its keys, and the click on " save "
// sent right behind them: every key reaches the dialog, in order, before
// the click does.
TEST_F(WindowSmokeTest, KeysTypedQuicklyAllReachTheDialogBeforeTheClick) {
  const int scale = Scale();
  auto move_to = [&](int x, int y) {
    CommandOutput("xdotool mousemove --window " + window_ + " " + std::to_string(x * scale + scale / 2) + " " +
                  std::to_string(y * scale + scale / 2));
    Pause(150);
  };
  for (const std::string name : {"probe", "quick9", "typedfas", "zq1"}) {
    SCOPED_TRACE(name);
    ClickAt(600, 376);  // the editor's Save
    Pause(300);
    move_to(594, 329);  // the dialog's " save "
    // The keys (XTest, no delay between them) and the click right behind.
    CommandOutput("xdotool type --delay 0 " + name + " && xdotool click 1");
    const std::string saved = directory_ + "/" + name + ".sbi";
    for (int waited = 0; !std::filesystem::exists(saved) && waited < 10000; waited += 50) Pause(50);
    EXPECT_EQ(ReadFileBytes(saved).size(), 52u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_))
      if (entry.path().extension() == ".sbi") names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{name + ".sbi"}) << "no name cut short";
    std::filesystem::remove(saved);
    Pause(300);
  }
  move_to(600, 466);
  CommandOutput("xdotool click 1");
  ExpectNormalEnd();
}

#ifdef KLANGFORMER_WINDOW_PIXELS
// A slider, quick clicks on a step button, a switch and a piano key, each
// clicked with the real pointer, and the window shows the edits.
TEST_F(WindowSmokeTest, ClicksOnASliderASwitchAndAKeyTakeEffect) {
  const std::string kYellow = "FFFF55", kLightRed = "FF5555", kLightCyan = "55FFFF", kBlack = "000000";
  ClickAt(42, 17);  // the top pixel of the carrier Frequenz: 15
  EXPECT_EQ(ColourOnceAs(40, 24, kYellow), kYellow);
  EXPECT_EQ(ColourAt(40, 22), kBlack);
  ClickAt(94, 143);  // the bottom pixel of the carrier Volumen: 0
  EXPECT_EQ(ColourOnceAs(94, 142, kBlack), kBlack);
  // Twenty quick clicks on its increase button, none of them lost: 20.
  ClickAt(76, 156, "--repeat 20 --delay 5");
  EXPECT_EQ(ColourOnceAs(94, 104, kLightRed), kLightRed) << "the bar of 20 reaches row 104";
  Pause(300);
  EXPECT_EQ(ColourAt(94, 102), kBlack) << "and no further";

  auto count = [](const std::vector<std::string>& colours, const std::string& colour) {
    return std::count(colours.begin(), colours.end(), colour);
  };
  auto before = Colours(517, 12, 535, 21);  // the carrier Tremolo indicator
  ClickAt(493, 16);
  auto after = Colours(517, 12, 535, 21);
  for (int waited = 0; after == before && waited < 10000; waited += 50) {
    Pause(50);
    after = Colours(517, 12, 535, 21);
  }
  EXPECT_NE(count(before, kLightRed) > 0, count(after, kLightRed) > 0) << "the switch flipped";
  EXPECT_NE(count(before, kLightCyan) > 0, count(after, kLightCyan) > 0);

  ClickAt(200, 440);  // a piano key: the driver plays and stops
  std::string calls;
  for (int waited = 0; calls.find(" stop ") == std::string::npos && waited < 10000; waited += 50) {
    if (waited > 0) Pause(50);
    auto log = ReadFileBytes(directory_ + "/fmdrv.log");
    calls.assign(log.begin(), log.end());
  }
  EXPECT_NE(calls.find(" play "), std::string::npos) << calls;
  EXPECT_NE(calls.find(" stop "), std::string::npos) << calls;

  ClickAt(600, 466);
  ExpectNormalEnd();
}
#endif

// The host's keys, typed on the real keyboard: Ctrl+P plays the song under
// the editor (its chip's writes go to song.opl.log, the program's driver
// is not called), Ctrl+S keeps the edited song beside it; the title names
// the song, marks the edit and says what was kept.
TEST_F(WindowSmokeTest, TheHostKeysPlayAndKeepTheSongAndTheTitleSaysSo) {
  EXPECT_NE(TitleOnceWith("DEMO.CMF").find("DEMO.CMF"), std::string::npos);
  ClickAt(42, 17);  // the carrier Frequenz of instrument 1: 15
  EXPECT_NE(TitleOnceWith("(edited)").find("DEMO.CMF (edited)"), std::string::npos);
  CommandOutput("xdotool key ctrl+p");
  size_t lines = 0;
  for (int waited = 0; lines < 50 && waited < 10000; waited += 50) {
    Pause(50);
    auto log = ReadFileBytes(directory_ + "/song.opl.log");
    lines = size_t(std::count(log.begin(), log.end(), '\n'));
  }
  EXPECT_GE(lines, 50u) << "the song plays";
  CommandOutput("xdotool key ctrl+s");
  EXPECT_NE(TitleOnceWith("kept as").find("kept as DEMO-1.CMF"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(directory_ + "/DEMO-1.CMF"));
  auto calls = ReadFileBytes(directory_ + "/fmdrv.log");
  EXPECT_EQ(std::string(calls.begin(), calls.end()).find(" play "), std::string::npos) << "the program played nothing";
  ClickAt(600, 466);
  ExpectNormalEnd();
  EXPECT_FALSE(std::filesystem::exists(directory_ + "/.data/klangformer/kept")) << "nothing left unkept";
}

#ifdef KLANGFORMER_CLOSE_WINDOW
TEST_F(WindowSmokeTest, ClosingTheWindowEndsIt) {
  CommandOutput(std::string(KLANGFORMER_CLOSE_WINDOW) + " " + window_);
  ExpectNormalEnd();
}

// Another client takes the window away without asking, or cuts the
// program's connection: it ends as if the window had been closed, both
// just after the start and once idle (its sound device let go after 3 s
// of rest, the host asleep until the next event).
TEST_F(WindowSmokeTest, AWindowDestroyedFromOutsideEndsItAsAClose) {
  for (bool asleep : {false, true}) {
    SCOPED_TRACE(asleep ? "asleep" : "just started");
    if (asleep) {
      Start();
      Pause(4000);
    }
    CommandOutput(std::string(KLANGFORMER_CLOSE_WINDOW) + " --destroy " + window_);
    ExpectNormalEnd();
  }
}

TEST_F(WindowSmokeTest, ACutConnectionToTheDisplayEndsItAsAClose) {
  for (bool asleep : {false, true}) {
    SCOPED_TRACE(asleep ? "asleep" : "just started");
    if (asleep) {
      Start();
      Pause(4000);
    }
    CommandOutput(std::string(KLANGFORMER_CLOSE_WINDOW) + " --kill " + window_);
    ExpectNormalEnd();
  }
}
#endif

}  // namespace
