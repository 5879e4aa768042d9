// The callouts of a labelled screen picture, read from a text file: each
// names controls of the screen by their rectangles and says in a few lines
// what they do.
//
//   # a comment
//   left  10 10 439 145 | sliders: a click | sets the bar
//   right 488 11 499 100 ; 488 191 499 280 | switches
//
// A line is the side of the picture its label stands on (left or right),
// one or more rectangles x1 y1 x2 y2 in screen pixels, both corners
// included, separated by ';', and after '|' the label's lines, separated
// by '|'.
#pragma once

#include <string>
#include <vector>

namespace label_screen {

struct ScreenRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

struct Callout {
  enum Side { kLeft, kRight } side = kLeft;
  std::vector<ScreenRect> targets;
  std::vector<std::string> lines;
};

// The callouts of the text. A line that cannot be read is reported in
// errors (its number and what is wrong) and skipped; so is a rectangle
// that does not lie within the screen of width x height pixels.
std::vector<Callout> ReadCallouts(const std::string& text, int width, int height, std::vector<std::string>& errors);

}  // namespace label_screen
