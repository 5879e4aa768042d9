#include "editor/editor_loop.h"

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/mouse_services.h"
#include "editor/parameter_display.h"
#include "platform/graphics/graphics.h"
#include "song/instrument_record.h"

namespace {
using enum gfx::Colour;

// Draws the screen and the first instrument; the pointer is shown after.
void EnterEditor() {
  MouseHide();
  gfx::SetPalette(kGreen, kGreen);
  last_note = kEntryNote;
  DrawEditorScreen();
  test_enabled = kTestOff;
  FetchInstrument(current_instrument_ptr);
  instrument_number = uint8_t(current_instrument + 1);
  ShowInstrument(true);
  MouseShow();
}

// Polls until any button is down; x and y are taken from that same reading.
void WaitForPress(int16_t& x, int16_t& y) {
  uint16_t buttons = 0;
  do {
    MouseRead(buttons, x, y);
  } while (buttons == 0);
}

void WaitForRelease() {
  uint16_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
  do {
    MouseRead(buttons, x, y);
  } while (buttons != 0);
}

// One click: press, (dispatch through the hit map), release. Returns true
// when the editor is to end. Until the hit map is in place every click ends it.
bool HandleOneClick() {
  int16_t press_x = 0;
  int16_t press_y = 0;
  WaitForPress(press_x, press_y);
  WaitForRelease();
  return true;
}
}  // namespace

void EditorLoop(HugePointer start_ptr, uint8_t start_instrument) {
  current_instrument_ptr = start_ptr;
  current_instrument = start_instrument;
  EnterEditor();
  while (!HandleOneClick()) {
  }
}
