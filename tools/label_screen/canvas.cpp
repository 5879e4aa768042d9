// Draws on the picture of a labelled screen (canvas.h). The text uses the
// console font the machine's own 8 x 8 text is made from, so the labels
// look like the screen's own " Load " and " Save ".
#include "tools/label_screen/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/fonts.h"
#include "platform/machine/cp437.h"

namespace label_screen {
namespace {

// The font's rows for a Unicode character, or nullptr when it has none.
const uint8_t* GlyphRows(char32_t unicode) {
  const gfx::fontdata::BitmapFontData& font = gfx::fontdata::kVga8Bitmap;
  const gfx::fontdata::UnicodeGlyph* end = font.map + font.map_size;
  const gfx::fontdata::UnicodeGlyph* found = std::lower_bound(
      font.map, end, unicode, [](const gfx::fontdata::UnicodeGlyph& entry, char32_t u) { return entry.unicode < u; });
  if (found == end || found->unicode != unicode || found->glyph >= font.glyph_count) return nullptr;
  return font.glyphs[found->glyph];
}

// The text's characters, each a code page 437 byte as the machine keeps
// text (so that a German label's umlaut is one cell).
std::string Cells(const std::string& utf8) { return machine::Utf8ToCp437(utf8); }

}  // namespace

Canvas::Canvas(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height) * 3) {
  Bar(0, 0, width - 1, height - 1, background);
}

void Canvas::Put(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* pixel = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
  pixel[0] = colour.red;
  pixel[1] = colour.green;
  pixel[2] = colour.blue;
}

void Canvas::Bar(int x1, int y1, int x2, int y2, Rgb colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Put(x, y, colour);
}

void Canvas::Line(int x1, int y1, int x2, int y2, int thickness, Rgb colour) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1, step_y = y1 < y2 ? 1 : -1;
  const int before = (thickness - 1) / 2, after = thickness / 2;
  int error = dx + dy;
  for (int x = x1, y = y1;;) {
    Bar(x - before, y - before, x + after, y + after, colour);
    if (x == x2 && y == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y += step_y;
    }
  }
}

void Canvas::Frame(int x1, int y1, int x2, int y2, int thickness, Rgb colour) {
  Bar(x1 - thickness, y1 - thickness, x2 + thickness, y1 - 1, colour);
  Bar(x1 - thickness, y2 + 1, x2 + thickness, y2 + thickness, colour);
  Bar(x1 - thickness, y1, x1 - 1, y2, colour);
  Bar(x2 + 1, y1, x2 + thickness, y2, colour);
}

void Canvas::Paste(const uint8_t* image, int width, int height, int scale, int left, int top) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* pixel = image + (size_t(y) * size_t(width) + size_t(x)) * 3;
      Bar(left + x * scale, top + y * scale, left + x * scale + scale - 1, top + y * scale + scale - 1,
          {pixel[0], pixel[1], pixel[2]});
    }
  }
}

void Canvas::Text(int left, int top, const std::string& text, int scale, Rgb colour) {
  int cell_left = left;
  for (char code : Cells(text)) {
    const uint8_t* rows = GlyphRows(machine::Cp437ToUnicode(uint8_t(code)));
    for (int row = 0; rows && row < kCell; ++row) {
      for (int column = 0; column < kCell; ++column) {
        if (!((rows[row] >> (7 - column)) & 1)) continue;
        const int x = cell_left + column * scale, y = top + row * scale;
        Bar(x, y, x + scale - 1, y + scale - 1, colour);
      }
    }
    cell_left += kCell * scale;
  }
}

int Canvas::TextWidth(const std::string& text, int scale) { return int(Cells(text).size()) * kCell * scale; }

}  // namespace label_screen
