// The machine's interrupt dispatch, the mouse driver and the headless host.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fmdrv/residency.h"
#include "platform/graphics/graphics.h"
#include "platform/host/close_sequence.h"
#include "platform/host/headless_host.h"
#include "platform/host/script.h"
#include "platform/machine/dos.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/memory.h"
#include "platform/mouse/mouse_driver.h"
#include "tests/machine_fixture.h"
#include "tests/run_binary.h"

namespace {

machine::Registers Mouse(uint16_t function) {
  machine::Registers r;
  r.ax = function;
  machine::CallInterrupt(0x33, r);
  return r;
}

std::vector<host::ScriptStep> Parse(const std::string& text) {
  std::vector<std::string> errors;
  auto steps = host::ParseScript(text, errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return steps;
}

class MachineServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetTestMachine(); }
  // A fresh machine on a host following the script, with the mouse driver.
  static host::HeadlessHost& UseScript(const std::string& text) {
    machine::Settings settings = test::BareMachine();
    settings.mouse_driver = true;
    return test::ResetTestMachine(Parse(text), settings);
  }
};

TEST_F(MachineServicesTest, InterruptsGoThroughTheVectorTable) {
  int calls = 0;
  machine::InstallService(0x60, {0x1234, 0x0010}, [&](machine::Registers& r) {
    ++calls;
    r.ax = 0xBEEF;
  });
  machine::FarPointer vector = machine::GetVector(0x60);
  EXPECT_EQ(vector.segment, 0x1234);
  EXPECT_EQ(vector.offset, 0x0010);
  EXPECT_EQ(machine::ReadWord(0x60 * 4), 0x0010) << "offset first, as in the PC's table";
  EXPECT_EQ(machine::ReadWord(0x60 * 4 + 2), 0x1234);
  // Another vector pointed at the same code reaches the same service.
  machine::SetVector(0x61, vector);
  machine::Registers r;
  machine::CallInterrupt(0x61, r);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.ax, 0xBEEF);
  // A vector that points at no code returns with the registers untouched.
  machine::Registers untouched;
  untouched.ax = 7;
  machine::CallInterrupt(0x62, untouched);
  EXPECT_EQ(untouched.ax, 7);
  EXPECT_EQ(calls, 1);
}

TEST_F(MachineServicesTest, MouseVisibilityLevel) {
  host::HeadlessHost& headless = UseScript("");
  struct Step {
    uint16_t function;
    int level;
    bool visible;
  } steps[] = {
      {0, -1, false}, {1, 0, true},   {1, 0, true},                                  // never above 0
      {2, -1, false}, {2, -2, false}, {1, -1, false}, {1, 0, true}, {0, -1, false},  // a reset hides it again
  };
  for (const auto& step : steps) {
    machine::Registers r = Mouse(step.function);
    if (step.function == 0) {
      EXPECT_NE(r.ax & 0xFF, 0) << "present";
    }
    EXPECT_EQ(mouse::VisibilityLevel(), step.level);
    EXPECT_EQ(headless.pointer_visible(), step.visible);
  }
}

TEST_F(MachineServicesTest, WithoutAMouseDriverResetAnswersZero) {
  machine::Registers r = Mouse(0);
  EXPECT_EQ(r.ax & 0xFF, 0);
}

TEST_F(MachineServicesTest, ScriptStepsHoldForOneReadClicksForTwoAndWaitsForTheirTime) {
  host::HeadlessHost& headless = UseScript(
      "move 10 20   # a comment\n"
      "press 30 40\n"
      "wait 3\n"
      "release\n"
      "click 50 60 2\n"
      "key 0 83\n"
      "type ab\xC3\xBC\n");
  struct Read {
    uint16_t buttons, x, y;
  } expected[] = {
      {0, 10, 20},
      {1, 30, 40},
      {1, 30, 40},
      {1, 30, 40},
      {1, 30, 40},
      {0, 30, 40},
      // The click's press is seen by two reads, then its release by two.
      {2, 50, 60},
      {2, 50, 60},
      {0, 50, 60},
      {0, 50, 60},
      {0, 50, 60},
      {0, 50, 60},
  };
  for (const auto& e : expected) {
    machine::Registers r = Mouse(3);
    EXPECT_EQ(r.bx, e.buttons);
    EXPECT_EQ(r.cx, e.x);
    EXPECT_EQ(r.dx, e.y);
  }
  EXPECT_EQ(headless.milliseconds(), 12u);
  std::vector<uint8_t> keys;
  while (dos::KeyAvailable()) keys.push_back(dos::ReadKey());
  EXPECT_EQ(keys, (std::vector<uint8_t>{0, 83, 'a', 'b', 0x81}));
  EXPECT_EQ(headless.rendered_frames(), 12u * 48) << "48 samples of sound per millisecond";
}

TEST_F(MachineServicesTest, AClosedWindowCancelsThenExits) {
  // A closed window clicks the dialogs' " Abbruch " (an empty spot of the
  // editor), then the editor's Exit, over and over, each press and release
  // held for two reads; steps after "close" never run. It releases on
  // " Abbruch " as well, wherever the button was held, so that a release
  // never answers the overwrite question with yes.
  UseScript("press 100 100\nclose\nmove 1 1\n");
  Mouse(3);
  struct Read {
    uint16_t buttons, x, y;
  } expected[] = {
      {0, 570, 290}, {0, 570, 290}, {1, 570, 290}, {1, 570, 290}, {0, 570, 290}, {0, 570, 290},
      {1, 600, 466}, {1, 600, 466}, {0, 570, 290}, {0, 570, 290}, {1, 570, 290}, {1, 570, 290},
  };
  for (const auto& e : expected) {
    machine::Registers r = Mouse(3);
    EXPECT_EQ(r.bx, e.buttons);
    EXPECT_EQ(r.cx, e.x);
    EXPECT_EQ(r.dx, e.y);
  }
}

TEST(HostScriptTest, BadLinesAreReported) {
  std::vector<std::string> errors;
  auto steps = host::ParseScript(
      "move 1\nfly 2 3\nclick 1 2\nwait -4\nshot\nshot ../../x\nshot a/b\nwait 2147483648\nwait 99999999999999999999\n"
      "move 4294967306 0\nwait 2147483647\nshot plain.name\n",
      errors);
  EXPECT_EQ(errors, (std::vector<std::string>{"line 1: move 1", "line 2: fly 2 3", "line 4: wait -4", "line 5: shot",
                                              "line 6: shot ../../x", "line 7: shot a/b", "line 8: wait 2147483648",
                                              "line 9: wait 99999999999999999999", "line 10: move 4294967306 0"}));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].milliseconds, 2147483647);
  EXPECT_EQ(steps[2].name, "plain.name");
  EXPECT_EQ(steps[0].kind, host::ScriptStep::kClick);
  EXPECT_EQ(steps[0].buttons, 1);
}

}  // namespace

namespace {

// Everything one run leaves in the machine is gone after the reset, and
// the old host was shut down (its captures written) before the new one.
TEST(MachineResetTest, NothingOfTheRunBeforeIsLeft) {
  const std::string captures = MakeTemporaryDirectory();
  machine::Settings busy = test::BareMachine();
  busy.mouse_driver = true;
  busy.fm_driver_interrupt = 0x80;
  busy.capture_directory = captures;
  test::ResetTestMachine({}, busy);

  machine::WriteByte(0x30000, 0xAB);
  machine::InstallService(0x60, {0x1234, 0x0010}, [](machine::Registers&) {});
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(captures);
  WriteFileBytes("SONG.CMF", {1, 2, 3});
  uint16_t handle = 0;
  EXPECT_EQ(dos::OpenFile("SONG.CMF", dos::kReadOnly, handle), dos::kNoError);
  std::filesystem::current_path(previous);
  dos::PushKey('a');
  gfx::Init(gfx::kVgaDriver, gfx::kVgaHighMode, "");
  ASSERT_TRUE(gfx::IsOn());
  Mouse(1);
  ASSERT_EQ(mouse::VisibilityLevel(), 0);
  ASSERT_NE(fmdrv::InstalledDriver(), nullptr);

  test::ResetTestMachine();

  EXPECT_TRUE(std::filesystem::exists(captures + "/audio.wav")) << "the old host wrote its captures";
  EXPECT_EQ(machine::ReadByte(0x30000), 0);
  EXPECT_EQ(machine::GetVector(0x60).segment, 0);
  EXPECT_EQ(machine::GetVector(mouse::kMouseInterrupt).segment, 0) << "the bare machine has no mouse driver";
  EXPECT_EQ(machine::GetVector(0x80).segment, 0);
  EXPECT_EQ(fmdrv::InstalledDriver(), nullptr);
  EXPECT_EQ(dos::CloseFile(handle), dos::kInvalidHandle);
  EXPECT_FALSE(dos::KeyAvailable());
  EXPECT_FALSE(gfx::IsOn());
  EXPECT_EQ(gfx::GetColour(), gfx::kWhite);
  std::filesystem::remove_all(captures);
}

// A capture that failed in one machine is reported again by the next one
// in the same process: the record of failures goes with the reset.
TEST(MachineResetTest, AFailedCaptureIsReportedAgainByTheNextMachine) {
  const std::string scratch = MakeTemporaryDirectory();
  WriteFileBytes(scratch + "/plain", {1});
  machine::Settings settings = test::BareMachine();
  settings.capture_directory = scratch + "/plain";  // a file: no capture can go inside
  for (int machine_number = 1; machine_number <= 2; ++machine_number) {
    test::ResetTestMachine(Parse("shot a\nshot a\n"), settings);
    testing::internal::CaptureStderr();
    host::CurrentHost().ReadMouse();
    host::CurrentHost().ReadMouse();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string head = "klangformer machine: cannot write the capture " + scratch + "/plain/";
    EXPECT_EQ(said, head + "audio.wav: Not a directory\n" + head + "a.png: Not a directory\n")
        << "machine " << machine_number << " names each failed capture once";
  }
  testing::internal::CaptureStderr();
  test::ResetTestMachine();  // the old host's audio.wav fails as it is shut down
  testing::internal::GetCapturedStderr();
  std::filesystem::remove_all(scratch);
}

}  // namespace
