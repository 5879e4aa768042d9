// The picture a labelled screen is drawn on: RGB pixels, bars, thick lines
// and text in the machine's own 8 x 8 font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace label_screen {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb background);

  int width() const { return width_; }
  int height() const { return height_; }
  const uint8_t* pixels() const { return pixels_.data(); }

  // Pixels outside the canvas are left out.
  void Put(int x, int y, Rgb colour);
  void Bar(int x1, int y1, int x2, int y2, Rgb colour);
  // A line of square dots of side `thickness` centred on it.
  void Line(int x1, int y1, int x2, int y2, int thickness, Rgb colour);
  // The frame of thickness pixels just outside the rectangle.
  void Frame(int x1, int y1, int x2, int y2, int thickness, Rgb colour);
  // Copies an RGB image of width x height with each pixel made a square of
  // side scale, its top-left corner at (left, top).
  void Paste(const uint8_t* image, int width, int height, int scale, int left, int top);
  // UTF-8 text in 8 x 8 cells grown to scale x scale dots per font pixel,
  // the first cell's top-left corner at (left, top). A character the font
  // lacks is left blank.
  void Text(int left, int top, const std::string& text, int scale, Rgb colour);

  static int TextWidth(const std::string& text, int scale);
  static int TextHeight(int scale) { return kCell * scale; }

 private:
  static constexpr int kCell = 8;
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace label_screen
