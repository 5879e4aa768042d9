// The stroked fonts: Hershey glyphs scaled to the font's size and drawn
// with one-pixel lines.
//
// Metrics. A (font, size) has a capital height in pixel rows,
//   caps = design capital height of the font x size factor,
// with the design heights Small 7, Triplex / Sans Serif / Gothic 24 and the
// size factors below (sizes 0 and 4 are the design size). Glyph units map
// to pixels by s = (caps - 1) / 21, so the 21 units from cap top to
// baseline cover exactly `caps` rows. A glyph's advance is its box width
// in units x s, rounded to whole pixels, so a text is as wide as the sum of
// its advances, spaces included.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"

namespace gfx::fonts {
namespace {

constexpr int kCapTop = -12;   // glyph y of the cap top
constexpr int kCapUnits = 21;  // cap top to baseline

struct SizeFactor {
  int numerator;
  int denominator;
};
// Sizes 0-10; larger sizes draw as 10.
constexpr std::array<SizeFactor, 11> kSizeFactors = {
    {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}}};

struct StrokeFont {
  const fontdata::StrokeFontData* data;
  int design_caps;  // capital height in pixels at the design size
};

StrokeFont FontOf(int font) {
  switch (font) {
    case kSmallFont: return {&fontdata::kSmallStrokes, 7};
    case kSansSerifFont: return {&fontdata::kSansSerifStrokes, 24};
    case kGothicFont: return {&fontdata::kGothicStrokes, 24};
    default: return {&fontdata::kTriplexStrokes, 24};
  }
}

int Round(double value) { return int(std::floor(value + 0.5)); }

double CapPixels(int font, int size) {
  const SizeFactor& factor = kSizeFactors[size_t(std::clamp(size, 0, 10))];
  return double(FontOf(font).design_caps) * factor.numerator / factor.denominator;
}

double UnitScale(int font, int size) { return (CapPixels(font, size) - 1.0) / kCapUnits; }

// How a code page 437 byte is drawn: one or two ASCII glyphs, with or
// without two dots above the first. The fonts have ASCII glyphs only.
struct Composition {
  char base;
  char second;  // 0: none
  bool dots;
};

Composition CompositionOf(uint8_t code) {
  if (code >= 32 && code <= 126) return {char(code), 0, false};
  switch (code) {
    case 0x81: return {'u', 0, true};     // ü
    case 0x84: return {'a', 0, true};     // ä
    case 0x89: return {'e', 0, true};     // ë
    case 0x94: return {'o', 0, true};     // ö
    case 0x98: return {'y', 0, true};     // ÿ
    case 0x8E: return {'A', 0, true};     // Ä
    case 0x99: return {'O', 0, true};     // Ö
    case 0x9A: return {'U', 0, true};     // Ü
    case 0xE1: return {'s', 's', false};  // ß
    default: return {'?', 0, false};
  }
}

const fontdata::StrokeGlyph& GlyphOf(const StrokeFont& font, char character) {
  return font.data->glyphs[size_t(uint8_t(character) - fontdata::kFirstStrokeChar)];
}

int Advance(const fontdata::StrokeGlyph& glyph, double scale) { return Round((glyph.right - glyph.left) * scale); }

int CompositionAdvance(const StrokeFont& font, const Composition& c, double scale) {
  int width = Advance(GlyphOf(font, c.base), scale);
  if (c.second) width += Advance(GlyphOf(font, c.second), scale);
  return width;
}

// Where glyph units land on the screen for a glyph whose box starts at
// pixel column `pen` and whose cap top is pixel row `top`.
struct Placement {
  int pen;
  int top;
  int left_units;
  double scale;
  int X(double gx) const { return pen + Round((gx - left_units) * scale); }
  int Y(double gy) const { return top + Round((gy - kCapTop) * scale); }
};

void DrawGlyph(const fontdata::StrokeGlyph& glyph, const int8_t* points, const Placement& at) {
  const int8_t* p = points + 2 * glyph.first;
  bool pen_down = false;
  int last_x = 0, last_y = 0;
  for (int k = 0; k < glyph.length; ++k) {
    int8_t gx = p[2 * k], gy = p[2 * k + 1];
    if (gx == fontdata::kPenUp) {
      pen_down = false;
      continue;
    }
    int x = at.X(gx), y = at.Y(gy);
    if (pen_down) {
      Line(last_x, last_y, x, y);
    } else {
      bool lone_point = k + 1 >= glyph.length || p[2 * (k + 1)] == fontdata::kPenUp;
      if (lone_point) PutPixel(x, y, CurrentState().colour);
    }
    last_x = x;
    last_y = y;
    pen_down = true;
  }
}

// Two dots above the glyph's ink, centred on it, with at least one clear
// row and one clear column between the dots and the letter / each other.
void DrawDots(const fontdata::StrokeGlyph& glyph, const int8_t* points, const Placement& at) {
  const int8_t* p = points + 2 * glyph.first;
  int min_x = 127, max_x = -127, min_y = 127;
  for (int k = 0; k < glyph.length; ++k) {
    if (p[2 * k] == fontdata::kPenUp) continue;
    min_x = std::min<int>(min_x, p[2 * k]);
    max_x = std::max<int>(max_x, p[2 * k]);
    min_y = std::min<int>(min_y, p[2 * k + 1]);
  }
  if (min_x > max_x) return;
  const int centre = at.X((min_x + max_x) / 2.0);
  const int separation = std::max(1, Round(4 * at.scale));
  const int dot = std::max(1, Round(2 * at.scale));
  const int gap = std::max(1, Round(3 * at.scale));
  const int dot_bottom = at.Y(min_y) - gap - 1;
  const Colour colour = CurrentState().colour;
  for (int side : {-1, 1}) {
    int dot_left = centre + side * separation - dot / 2;
    for (int y = dot_bottom - dot + 1; y <= dot_bottom; ++y)
      for (int x = dot_left; x < dot_left + dot; ++x) PutPixel(x, y, colour);
  }
}

}  // namespace

int StrokeTextWidth(Font font, int size, const std::string& text) {
  const StrokeFont f = FontOf(font);
  const double scale = UnitScale(font, size);
  int width = 0;
  for (char character : text) width += CompositionAdvance(f, CompositionOf(uint8_t(character)), scale);
  return width;
}

int StrokeTextHeight(Font font, int size) { return Round(kCapUnits * UnitScale(font, size)) + 1; }

void DrawStrokeText(Font font, int size, int left, int top, const std::string& text) {
  const StrokeFont f = FontOf(font);
  const double scale = UnitScale(font, size);
  int pen = left;
  for (char character : text) {
    const Composition c = CompositionOf(uint8_t(character));
    const fontdata::StrokeGlyph& base = GlyphOf(f, c.base);
    Placement at{pen, top, base.left, scale};
    DrawGlyph(base, f.data->points, at);
    if (c.dots) DrawDots(base, f.data->points, at);
    pen += Advance(base, scale);
    if (c.second) {
      const fontdata::StrokeGlyph& second = GlyphOf(f, c.second);
      DrawGlyph(second, f.data->points, Placement{pen, top, second.left, scale});
      pen += Advance(second, scale);
    }
  }
}

}  // namespace gfx::fonts
