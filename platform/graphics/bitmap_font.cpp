// The 8 x 8 bitmap font: code page 437 bytes are found in the linked
// console font through their Unicode character.
#include <algorithm>
#include <array>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/cp437.h"

namespace gfx::fonts {
namespace {

constexpr int kCell = 8;
constexpr int kLargestScale = 10;
constexpr std::array<uint8_t, 8> kBlankGlyph{};

// The glyph index of a Unicode character, or -1 when the font lacks it.
int FindGlyph(char32_t unicode) {
  const fontdata::BitmapFontData& font = fontdata::kVga8Bitmap;
  const fontdata::UnicodeGlyph* end = font.map + font.map_size;
  const fontdata::UnicodeGlyph* found = std::lower_bound(
      font.map, end, unicode, [](const fontdata::UnicodeGlyph& entry, char32_t u) { return entry.unicode < u; });
  if (found == end || found->unicode != unicode) return -1;
  return found->glyph;
}

// The rows of code page 437 character `code`; built once, blank where the
// font has no glyph for it.
const uint8_t* GlyphRows(uint8_t code) {
  static const std::array<int, 256> kGlyphOfCode = [] {
    std::array<int, 256> table{};
    for (int c = 0; c < 256; ++c) table[size_t(c)] = FindGlyph(machine::Cp437ToUnicode(uint8_t(c)));
    return table;
  }();
  int glyph = kGlyphOfCode[code];
  if (glyph < 0 || glyph >= fontdata::kVga8Bitmap.glyph_count) return kBlankGlyph.data();
  return fontdata::kVga8Bitmap.glyphs[glyph];
}

}  // namespace

int BitmapScale(int size) { return std::clamp(size, 1, kLargestScale); }

int BitmapTextWidth(const std::string& text, int size) { return int(text.size()) * kCell * BitmapScale(size); }

int BitmapTextHeight(int size) { return kCell * BitmapScale(size); }

void DrawBitmapText(int left, int top, const std::string& text, int size, Colour colour) {
  const int scale = BitmapScale(size);
  int cell_left = left;
  for (char character : text) {
    const uint8_t* rows = GlyphRows(uint8_t(character));
    for (int row = 0; row < kCell; ++row) {
      for (int column = 0; column < kCell; ++column) {
        if (!((rows[row] >> (7 - column)) & 1)) continue;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx) PutPixel(cell_left + column * scale + dx, top + row * scale + dy, colour);
      }
    }
    cell_left += kCell * scale;
  }
}

}  // namespace gfx::fonts
