// The fonts linked into the graphics layer and the text drawing behind
// OutTextXY. The glyph data is generated at build time from Debian's font
// files (tools/fontgen); the drawing code lives in bitmap_font.cpp and
// stroke_font.cpp, the justification in text.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/graphics/graphics.h"

namespace gfx::fontdata {

// --- Stroked fonts (Hershey .jhf) ---------------------------------------
// A glyph is a run of (x, y) point pairs in font units; consecutive points
// are joined by strokes, and a pair (kPenUp, kPenUp) lifts the pen. Capitals
// run from y = -12 (cap top) to y = 9 (baseline); descenders reach y = 16.
constexpr int8_t kPenUp = -128;
constexpr int kFirstStrokeChar = 32;
constexpr int kStrokeGlyphCount = 96;  // ASCII 32..127

struct StrokeGlyph {
  int8_t left;      // left bound of the advance box
  int8_t right;     // right bound of the advance box
  uint16_t first;   // index of the glyph's first point pair
  uint16_t length;  // number of point pairs, pen-ups included
};

struct StrokeFontData {
  std::array<StrokeGlyph, kStrokeGlyphCount> glyphs;
  const int8_t* points;  // x, y, x, y, ...
};

extern const StrokeFontData kTriplexStrokes;
extern const StrokeFontData kSmallStrokes;
extern const StrokeFontData kSansSerifStrokes;
extern const StrokeFontData kGothicStrokes;

// --- The 8 x 8 bitmap font (PSF1 with a Unicode table) -------------------
// Each glyph is eight rows, top row first; bit 7 is the leftmost pixel.
struct UnicodeGlyph {
  uint32_t unicode;
  uint16_t glyph;
};

struct BitmapFontData {
  const uint8_t (*glyphs)[8];
  int glyph_count;
  const UnicodeGlyph* map;  // sorted by unicode
  int map_size;
};

extern const BitmapFontData kVga8Bitmap;

}  // namespace gfx::fontdata

namespace gfx::fonts {

// The 8 x 8 bitmap font. Sizes 0 and 1 draw 8 x 8 cells; size n > 1
// scales each pixel to n x n.
int BitmapScale(int size);
int BitmapTextWidth(const std::string& text, int size);
int BitmapTextHeight(int size);
// Draws the cells with their top-left corner at (left, top); only set
// pixels are written.
void DrawBitmapText(int left, int top, const std::string& text, int size, Colour colour);

// The stroked fonts (font numbers 1-4 of gfx::Font). The text box of a
// stroked text is its advances wide and its capitals tall: the top row is
// the cap top, the bottom row the baseline; descenders hang below it.
int StrokeTextWidth(Font font, int size, const std::string& text);
int StrokeTextHeight(Font font, int size);
// Draws with the text box's top-left corner at (left, top) in the current
// drawing colour.
void DrawStrokeText(Font font, int size, int left, int top, const std::string& text);

}  // namespace gfx::fonts
