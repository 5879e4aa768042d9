// Text operations of the graphics layer: the linked fonts, text size and
// placement by the justification.
//
// Every text has a box of TextWidth x TextHeight pixels: for the bitmap
// font the row of 8 x 8 cells, for a stroked font the advances across and
// the capitals from cap top to baseline down (descenders and umlaut dots
// lie outside it). The justification places that box, with W its width
// and H its height, at (x, y):
//   horizontal 0: columns x .. x+W-1       vertical 0: rows y-H .. y-1
//   horizontal 1: starts at x - W/2        vertical 1: starts at y - H/2
//   horizontal 2: columns x-W .. x-1       vertical 2: rows y .. y+H-1
// (integer halves), so a centred 8-pixel cell covers y-4 .. y+3.
// Centred stroked text sits half a descender (2/7 of the capital height)
// lower than that, as stroked fonts are commonly placed: Small 0 capitals
// cover y-2 .. y+4, which the editor's number wells and the bars that
// clear them are laid out for.
#include <array>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"

namespace gfx {
namespace {

bool IsStrokeFont(Font font) { return font >= kTriplexFont && font <= kGothicFont; }

int BoxLeft(int x, int width, int horizontal) {
  switch (horizontal) {
    case kCentreText: return x - width / 2;
    case kRightText: return x - width;
    default: return x;
  }
}

// Descenders of the stroked fonts are 7 units against capitals of 21.
int StrokeDescender(int cap_height) { return (cap_height * 2 + 3) / 7; }

int BoxTop(int y, int height, int vertical, bool stroked) {
  switch (vertical) {
    case kBottomText: return y - height;
    case kCentreVertical: return y - height / 2 + (stroked ? StrokeDescender(height) / 2 : 0);
    default: return y;
  }
}

}  // namespace

// The fonts are linked in, so making one known is only naming it.
int RegisterFont(const std::string& tag) {
  struct Tagged {
    const char* tag;
    int font;
  };
  static constexpr std::array<Tagged, 4> kTags = {
      {{"TRIP", kTriplexFont}, {"LITT", kSmallFont}, {"SANS", kSansSerifFont}, {"GOTH", kGothicFont}}};
  for (const Tagged& t : kTags)
    if (tag == t.tag) return t.font;
  return kFontNotFound;
}

int TextWidth(const std::string& text) {
  const State& s = CurrentState();
  if (IsStrokeFont(s.font)) return fonts::StrokeTextWidth(s.font, s.font_size, text);
  return fonts::BitmapTextWidth(text, s.font_size);
}

int TextHeight(const std::string& /*text*/) {
  const State& s = CurrentState();
  if (IsStrokeFont(s.font)) return fonts::StrokeTextHeight(s.font, s.font_size);
  return fonts::BitmapTextHeight(s.font_size);
}

void OutTextXY(int x, int y, const std::string& text) {
  const State& s = CurrentState();
  const int left = BoxLeft(x, TextWidth(text), s.horizontal);
  const int top = BoxTop(y, TextHeight(text), s.vertical, IsStrokeFont(s.font));
  if (IsStrokeFont(s.font))
    fonts::DrawStrokeText(s.font, s.font_size, left, top, text);
  else
    fonts::DrawBitmapText(left, top, text, s.font_size, s.colour);
}

}  // namespace gfx
