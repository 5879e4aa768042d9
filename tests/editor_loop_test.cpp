// Editor entry and the mouse services behind interrupt 33h, with a mouse
// driver of the test's own that records every call.
#include "editor/editor_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/mouse_services.h"
#include "editor/parameter_display.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"
#include "song/instrument_record.h"
#include "tests/machine_fixture.h"

namespace {
struct Reading {
  uint16_t buttons;
  int16_t x, y;
};

struct MouseCall {
  uint16_t function;
  uint64_t screen_version;  // the screen as it stood when the call came
};

// A scripted mouse: readings are handed out in order, the last one repeated.
struct FakeMouse {
  std::vector<MouseCall> calls;
  std::deque<Reading> readings;
  Reading last{0, 0, 0};

  void Install() {
    machine::InstallService(kMouseInterrupt, machine::FarPointer{machine::kMouseDriverSegment, 0x0010},
                            [this](machine::Registers& r) {
                              calls.push_back({r.ax, gfx::ScreenVersion()});
                              if (r.ax == 0) r.ax = 0xFFFF;
                              if (r.ax == 3) {
                                if (!readings.empty()) {
                                  last = readings.front();
                                  readings.pop_front();
                                }
                                r.bx = last.buttons;
                                r.cx = uint16_t(last.x);
                                r.dx = uint16_t(last.y);
                              }
                            });
  }
  std::vector<uint16_t> Functions() const {
    std::vector<uint16_t> functions;
    for (const MouseCall& c : calls) functions.push_back(c.function);
    return functions;
  }
};

class EditorLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetTestMachine();
    mouse_.Install();
  }
  FakeMouse mouse_;
};

TEST_F(EditorLoopTest, MouseServicesLoadTheFunctionAndReadTheRegisters) {
  mouse_.readings = {{5, 639, 479}, {0, -3, 12}};
  EXPECT_EQ(MouseReset(), 0xFFFF);
  MouseShow();
  MouseHide();
  uint16_t buttons = 0;
  int16_t x = 0, y = 0;
  MouseRead(buttons, x, y);
  EXPECT_EQ(buttons, 5);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
  MouseRead(buttons, x, y);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(x, -3);
  EXPECT_EQ(y, 12);
  EXPECT_EQ(mouse_.Functions(), (std::vector<uint16_t>{0, 1, 2, 3, 3}));
}

TEST_F(EditorLoopTest, EntryDrawsTheInstrumentWhileThePointerIsHidden) {
  // Instrument 2 of a block at 2000:0000, its last bytes marked.
  const HugePointer instrument{0x2000, 32};
  for (uint32_t n = 0; n < 16; ++n) machine::WriteByte(0x20000 + 32 + n, uint8_t(0x31 + n * 7));
  work_record[50] = 0x44;
  work_record[51] = 0x55;
  gfx::SetPalette(2, gfx::kLightBlue);
  last_note = 60;
  test_enabled = kTestOn;
  // A press on Exit, held, then let go: the editor ends after the release.
  mouse_.readings = {{0, 1, 1}, {0, 1, 1}, {2, 600, 466}, {2, 601, 200}, {0, 302, 200}};

  EditorLoop(instrument, 2);

  EXPECT_EQ(current_instrument, 2);
  EXPECT_EQ(current_instrument_ptr, instrument);
  EXPECT_EQ(instrument_number, 3);
  EXPECT_EQ(last_note, 48);
  EXPECT_EQ(test_enabled, 0);
  EXPECT_EQ(gfx::Palette()[2], 2);
  for (int n = 0; n < 14; ++n) EXPECT_EQ(work_record[size_t(36 + n)], uint8_t(0x31 + n * 7)) << n;
  EXPECT_EQ(work_record[50], 0x44);
  EXPECT_EQ(work_record[51], 0x55);

  // Hide, show, reads until the press, hide and show around its handling,
  // then reads until the release.
  EXPECT_EQ(mouse_.Functions(), (std::vector<uint16_t>{2, 1, 3, 3, 3, 2, 1, 3, 3}));
  // The entry drew everything between its hide and show.
  EXPECT_LT(mouse_.calls[0].screen_version, mouse_.calls[1].screen_version);
  EXPECT_EQ(mouse_.calls[1].screen_version, mouse_.calls[2].screen_version);

  // The screen is the editor screen with the instrument shown in full.
  gfx::Screen shown = gfx::Pixels();
  test::ResetTestMachine();
  DrawEditorScreen();
  test_enabled = kTestOff;
  ShowInstrument(true);
  EXPECT_TRUE(gfx::Pixels() == shown);
}
}  // namespace
