// Small questions the screen tests ask about rectangles of the screen.
#pragma once

#include <algorithm>
#include <optional>

#include "platform/graphics/graphics.h"

struct PixelBox {
  int x1, y1, x2, y2;
  double CentreX() const { return (x1 + x2) / 2.0; }
  double CentreY() const { return (y1 + y2) / 2.0; }
};

// Pixels of colour inside (x1, y1)-(x2, y2), both corners included.
inline int CountColour(int colour, int x1, int y1, int x2, int y2) {
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += gfx::PixelAt(x, y) == colour;
  return count;
}

// The smallest box around the pixels of colour inside the rectangle.
inline std::optional<PixelBox> BoxOfColour(int colour, int x1, int y1, int x2, int y2) {
  std::optional<PixelBox> box;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      if (gfx::PixelAt(x, y) != colour) continue;
      if (!box) box = PixelBox{x, y, x, y};
      box->x1 = std::min(box->x1, x);
      box->y1 = std::min(box->y1, y);
      box->x2 = std::max(box->x2, x);
      box->y2 = std::max(box->y2, y);
    }
  return box;
}

// Paints a rectangle in one colour, as a background that drawing must cover
// or leave alone.
inline void PaintRect(gfx::Colour colour, int x1, int y1, int x2, int y2) {
  gfx::SetFillSolid(colour);
  gfx::Bar(x1, y1, x2, y2);
}
