// The editor's drawing kit: raised boxes (buttons), sunken boxes (wells)
// and the composite controls built from them, in the colours black, light
// grey, dark grey and white. The kit changes only the drawing colour, the
// fill and the current position; callers hide the mouse pointer first.
#pragma once

#include <cstdint>

#include "platform/graphics/graphics.h"

// Every even screen row in the fill colour, every odd row black.
extern const gfx::Pattern stripe_pattern;

// A two-pixel bevel, white at top and left, dark grey at bottom and right,
// over a light-grey face. Leaves colour dark grey, fill solid light grey.
void DrawRaisedBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The inverse bevel over a black face. Leaves colour white, fill solid black.
void DrawSunkenBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Increase button, number well and decrease button side by side; called
// with x2 = x1 + 13 and y2 = y1 + 13.
void DrawStepControl(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The two buttons of a step control without the well between them.
void DrawStepButtons(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Eight step controls, 52 pixels apart.
void DrawStepRow(int16_t x, int16_t y);
// Four switches 26 pixels apart: a 14 x 14 button and a 27 x 14 well.
void DrawSwitchColumn(int16_t x, int16_t y);
