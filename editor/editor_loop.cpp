// The editor loop: entry, one press at a time through the hit map, write-back and release.

#include "editor/editor_loop.h"

#include "editor/audition.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/hit_map.h"
#include "editor/mouse_services.h"
#include "editor/parameter_display.h"
#include "editor/screen_box.h"
#include "platform/graphics/graphics.h"
#include "song/instrument_record.h"

namespace {
using enum gfx::Colour;

// Presses below this row lie outside the parameter panels.
constexpr int16_t kPanelsBottom = 350;
// Presses right of this column lie beside the piano keyboard.
constexpr int16_t kKeyboardRight = 475;

// The keys answer inside the white key area less its border.
constexpr ScreenBox kPianoKeys{14, 413, 474, 465};

// Draws the screen and the first instrument; the pointer is shown after.
void EnterEditor(HugePointer start_ptr, uint8_t start_instrument) {
  MouseHide();
  gfx::SetPalette(kGreen, kGreen);
  last_note = kEntryNote;
  DrawEditorScreen();
  test_enabled = kTestOff;
  MoveToInstrument(start_instrument, start_ptr);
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

// One press, from the button going down until every button is up again.
// Returns true when the press was on Exit, which ends the editor.
bool HandleOnePress() {
  int16_t x = 0;
  int16_t y = 0;
  WaitForPress(x, y);
  MouseHide();
  DispatchPress(x, y);
  // Whatever was hit, the song buffer follows work_record.
  StoreInstrument(current_instrument_ptr);
  if (y < kPanelsBottom || x > kKeyboardRight) ShowInstrument(false);
  if (kPianoKeys.Holds(x, y)) KeyboardNote(x);
  if (TestIsOn() && y < kPanelsBottom) PlayTestNote(uint8_t(last_note), current_instrument);
  MouseShow();
  MouseWaitForRelease();
  return kExitButton.Holds(x, y);
}

}  // namespace

void EditorLoop(HugePointer start_ptr, uint8_t start_instrument) {
  EnterEditor(start_ptr, start_instrument);
  while (!HandleOnePress()) {
  }
}
