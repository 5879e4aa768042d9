// A rectangle of the screen that a press can fall into, both corners
// included, as every range of the editor's hit tests is.
#pragma once

#include <cstdint>

struct ScreenBox {
  int16_t x1, y1, x2, y2;
  bool Holds(int16_t x, int16_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
