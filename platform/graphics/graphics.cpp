// The graphics layer: the 640 x 480 screen of 16 colours and its drawing operations.

#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/graphics/display.h"

namespace gfx {
namespace {

constexpr std::array<uint8_t, 16> kStandardPalette = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

struct Layer {
  Display* display = nullptr;
  Screen screen{};
  State state;
  std::array<uint8_t, 16> palette = kStandardPalette;
  int result = kOk;
  bool on = false;
  uint64_t version = 0;
};

// The one graphics card. Written only by the operations of this file;
// ResetGraphics (the machine's reset) puts it back.
Layer layer;

void Changed() { ++layer.version; }

// The fill colour of pixel (x, y): a pattern row applies to the screen
// rows whose y mod 8 is the row number; bit 7 is the leftmost of every
// eight pixels. Clear bits give colour 0.
uint8_t FillAt(int x, int y) {
  const State& s = layer.state;
  if (!s.fill_is_pattern) return uint8_t(s.fill_colour);
  uint8_t row = s.fill_pattern[size_t(y & 7)];
  bool set = (row >> (7 - (x & 7))) & 1;
  return set ? uint8_t(s.fill_colour) : 0;
}

void Plot(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  layer.screen[size_t(y * kScreenWidth + x)] = uint8_t(colour & 15);
}

// Bresenham, both end points drawn.
void DrawLine(int x1, int y1, int x2, int y2, int colour) {
  int dx = std::abs(x2 - x1);
  int dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1;
  int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Plot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
  Changed();
}

}  // namespace

int RegisterDriver() { return 0; }

void Init(int driver, int mode, const std::string& /*driver_path*/) {
  if (driver != kVgaDriver || mode != kVgaHighMode) {
    layer.result = kInvalidMode;
    return;
  }
  if (!layer.display || !layer.display->OpenDisplay()) {
    layer.result = kNotDetected;
    return;
  }
  // A fresh mode: black screen, default state, standard palette.
  layer.screen.fill(0);
  layer.state = State{};
  layer.palette = kStandardPalette;
  layer.on = true;
  layer.result = kOk;
  Changed();
}

int Result() { return std::exchange(layer.result, kOk); }

void Close() {
  if (!layer.on) return;
  layer.on = false;
  if (layer.display) layer.display->CloseDisplay();
}

bool IsOn() { return layer.on; }

void SetColour(Colour colour) { layer.state.colour = Colour(colour & 15); }
Colour GetColour() { return layer.state.colour; }

void MoveTo(int x, int y) {
  layer.state.x = x;
  layer.state.y = y;
}
int GetX() { return layer.state.x; }
int GetY() { return layer.state.y; }

void SetFillSolid(Colour colour) {
  layer.state.fill_is_pattern = false;
  layer.state.fill_colour = Colour(colour & 15);
}

void SetFillPattern(const Pattern& pattern, Colour colour) {
  layer.state.fill_is_pattern = true;
  layer.state.fill_pattern = pattern;
  layer.state.fill_colour = Colour(colour & 15);
}

void SetTextStyle(Font font, int size) {
  layer.state.font = font;
  layer.state.font_size = size;
}

void SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) {
  layer.state.horizontal = horizontal;
  layer.state.vertical = vertical;
}

void SetPalette(int entry, Colour colour) {
  if (entry < 0 || entry > 15) return;
  layer.palette[size_t(entry)] = uint8_t(colour & 15);
  Changed();
}

const State& CurrentState() { return layer.state; }

void ClearScreen() {
  layer.screen.fill(0);
  layer.state.x = 0;
  layer.state.y = 0;
  Changed();
}

void LineTo(int x, int y) {
  DrawLine(layer.state.x, layer.state.y, x, y, layer.state.colour);
  MoveTo(x, y);
}

void Line(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2, layer.state.colour); }

void Bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 >= kScreenWidth) x2 = kScreenWidth - 1;
  if (y2 >= kScreenHeight) y2 = kScreenHeight - 1;
  // A solid fill is one colour a row: the dialogs fill wells of 160,000
  // pixels at every handled press.
  const bool solid = !layer.state.fill_is_pattern;
  for (int y = y1; y <= y2; ++y) {
    uint8_t* row = layer.screen.data() + size_t(y * kScreenWidth);
    if (solid && x1 <= x2)
      std::fill(row + x1, row + x2 + 1, uint8_t(layer.state.fill_colour));
    else
      for (int x = x1; x <= x2; ++x) row[x] = FillAt(x, y);
  }
  Changed();
}

void PutPixel(int x, int y, Colour colour) {
  Plot(x, y, colour);
  Changed();
}

const Screen& Pixels() { return layer.screen; }

uint8_t PixelAt(int x, int y) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return layer.screen[size_t(y * kScreenWidth + x)];
}

const std::array<uint8_t, 16>& Palette() { return layer.palette; }

std::array<uint8_t, 3> StandardRgb(int colour) {
  static constexpr uint8_t kRgb[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                          {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                          {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                          {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  const uint8_t* rgb = kRgb[colour & 15];
  return {rgb[0], rgb[1], rgb[2]};
}

uint64_t ScreenVersion() { return layer.version; }

void ResetGraphics(Display* display) {
  // The version keeps growing so that a host never mistakes the fresh
  // screen for one it has already shown.
  uint64_t version = layer.version;
  layer = Layer{};
  layer.display = display;
  layer.version = version + 1;
}

}  // namespace gfx
