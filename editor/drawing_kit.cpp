// The editor's drawing kit: raised and sunken boxes and the controls built from them.

#include "editor/drawing_kit.h"

namespace {
using enum gfx::Colour;

// Face, then the two outer-and-inner bevel edges in light and in shadow.
void DrawBevelBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, gfx::Colour face, gfx::Colour light,
                  gfx::Colour shadow) {
  gfx::SetFillSolid(face);
  gfx::Bar(x1, y1, x2, y2);
  gfx::SetColour(light);
  gfx::MoveTo(x1, y2);
  gfx::LineTo(x1, y1);
  gfx::LineTo(x2, y1);
  gfx::SetColour(light);
  gfx::MoveTo(x1 + 1, y2 - 1);
  gfx::LineTo(x1 + 1, y1 + 1);
  gfx::LineTo(x2 - 1, y1 + 1);
  gfx::SetColour(shadow);
  gfx::MoveTo(x1, y2);
  gfx::LineTo(x2, y2);
  gfx::LineTo(x2, y1 + 1);
  gfx::SetColour(shadow);
  gfx::MoveTo(x1 + 1, y2 - 1);
  gfx::LineTo(x2 - 1, y2 - 1);
  gfx::LineTo(x2 - 1, y1 + 2);
}

void DrawIncreaseButton(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawRaisedBox(x1 - 4, y1, x2 - 4, y2);
  gfx::SetColour(kDarkGrey);
  gfx::MoveTo(x1 - 1, y1 + 9);
  gfx::LineTo(x1 + 3, y1 + 4);
  gfx::LineTo(x1 + 6, y1 + 9);
}

void DrawDecreaseButton(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawRaisedBox(x1 + 30, y1, x2 + 30, y2);
  gfx::SetColour(kDarkGrey);
  gfx::MoveTo(x1 + 33, y1 + 4);
  gfx::LineTo(x1 + 37, y1 + 9);
  gfx::LineTo(x1 + 40, y1 + 4);
}
}  // namespace

const gfx::Pattern stripe_pattern{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};

void DrawRaisedBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawBevelBox(x1, y1, x2, y2, kLightGrey, kWhite, kDarkGrey);
}

void DrawSunkenBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawBevelBox(x1, y1, x2, y2, kBlack, kDarkGrey, kWhite);
}

// The pieces share their border columns; the later piece paints them.
void DrawStepControl(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawIncreaseButton(x1, y1, x2, y2);
  DrawSunkenBox(x1 + 9, y1, x2 + 17, y2);
  DrawDecreaseButton(x1, y1, x2, y2);
}

void DrawStepButtons(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawIncreaseButton(x1, y1, x2, y2);
  DrawDecreaseButton(x1, y1, x2, y2);
}

void DrawStepRow(int16_t x, int16_t y) {
  for (int k = 0; k < 8; ++k) DrawStepControl(x + 52 * k, y, x + 52 * k + 13, y + 13);
}

void DrawSwitchColumn(int16_t x, int16_t y) {
  for (int k = 0; k < 4; ++k) {
    DrawRaisedBox(x, y + 26 * k, x + 13, y + 26 * k + 13);
    DrawSunkenBox(x + 26, y + 26 * k, x + 52, y + 26 * k + 13);
  }
}
