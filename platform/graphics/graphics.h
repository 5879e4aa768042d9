// The graphics layer: a 640 x 480 screen of 16 palette colours with the
// drawing state and operations the program uses. The screen is a plain
// buffer of palette indices (screen.h); the host shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/graphics/screen.h"

namespace gfx {

// The request the program makes: VGA, 640 x 480 x 16.
constexpr int kVgaDriver = 9;
constexpr int kVgaHighMode = 2;

// Results of the graphics operations (Result()).
constexpr int kOk = 0;
constexpr int kNotDetected = -2;
constexpr int kInvalidMode = -10;
constexpr int kFontNotFound = -8;

// The 16 colours by palette index.
enum Colour : int {
  kBlack = 0,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

enum Font : int { kBitmapFont = 0, kTriplexFont = 1, kSmallFont = 2, kSansSerifFont = 3, kGothicFont = 4 };
enum HorizontalJustify : int { kLeftText = 0, kCentreText = 1, kRightText = 2 };
enum VerticalJustify : int { kBottomText = 0, kCentreVertical = 1, kTopText = 2 };

using Pattern = std::array<uint8_t, 8>;

// --- Resources and modes --------------------------------------------------
// Make the linked display driver / a linked stroked font known; a negative
// result is a failure. Fonts are named by their four-letter tag
// ("GOTH", "SANS", "LITT", "TRIP"); the result is the font number.
int RegisterDriver();
int RegisterFont(const std::string& tag);
void Init(int driver, int mode, const std::string& driver_path);
// The result of the last operation that reports one (Init); reading it
// resets it to kOk.
int Result();
void Close();
bool IsOn();

// --- State ------------------------------------------------------------------
void SetColour(Colour colour);
Colour GetColour();
void MoveTo(int x, int y);
int GetX();
int GetY();
void SetFillSolid(Colour colour);
void SetFillPattern(const Pattern& pattern, Colour colour);
void SetTextStyle(Font font, int size);
void SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical);
// Palette entry entry (0-15) shows the standard colour colour.
void SetPalette(int entry, Colour colour);

struct State {
  Colour colour = kWhite;
  int x = 0;
  int y = 0;
  bool fill_is_pattern = false;
  Pattern fill_pattern{};
  Colour fill_colour = kWhite;
  Font font = kBitmapFont;
  int font_size = 1;
  HorizontalJustify horizontal = kLeftText;
  VerticalJustify vertical = kTopText;
};
const State& CurrentState();

// --- Drawing ----------------------------------------------------------------
void ClearScreen();
// A one-pixel line from the current position, both ends drawn; the
// position moves to (x, y).
void LineTo(int x, int y);
void Line(int x1, int y1, int x2, int y2);  // position unchanged
// Every pixel of the rectangle, both corners included, gets the fill.
void Bar(int x1, int y1, int x2, int y2);
// Text at a point, placed by the justification, in the drawing colour.
// The text is code page 437.
void OutTextXY(int x, int y, const std::string& text);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);
void PutPixel(int x, int y, Colour colour);  // clipped to the screen

}  // namespace gfx
