// Makes a labelled picture of a screen capture: the screen with its
// controls framed and, beside it, a label for each saying what it does,
// joined to its controls by lines.
//
//   label_screen SCREEN.png CALLOUTS OUT.png
//
// CALLOUTS is the text file callouts.h describes. Labels stand on the
// side their callout names, each as near the height of its controls as
// the labels above it leave room for.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/label_screen/callouts.h"
#include "tools/label_screen/canvas.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image.h>
#include <stb_image_write.h>

namespace {

using label_screen::Callout;
using label_screen::Canvas;
using label_screen::Rgb;
using label_screen::ScreenRect;

// A README shows a picture some 900 pixels wide: the screen at its own size
// and the labels at twice the font's keep both readable there.
constexpr int kTextScale = 2;
constexpr int kBorder = 16;    // around everything
constexpr int kLineRoom = 32;  // between the labels and the screen
constexpr int kLineGap = 4;    // between the lines of a label
constexpr int kLabelGap = 14;  // between two labels
constexpr int kStroke = 2;     // frames and lines
constexpr int kCasing = 1;     // the dark edge around them, seen on any colour
constexpr Rgb kBackground{28, 28, 28};
constexpr Rgb kCasingColour{0, 0, 0};
// Bright colours none of which the screen's grey panels swallow; callouts
// take them in turn, so that neighbouring lines can be told apart.
constexpr Rgb kColours[] = {{255, 214, 0}, {0, 210, 255},   {255, 96, 255}, {255, 140, 30},
                            {96, 255, 96}, {255, 110, 150}, {140, 170, 255}};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "label_screen: %s\n", message.c_str());
  std::exit(1);
}

std::string ReadText(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail(std::string(path) + ": cannot be read");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

int LabelWidth(const Callout& callout) {
  int width = 0;
  for (const std::string& line : callout.lines) width = std::max(width, Canvas::TextWidth(line, kTextScale));
  return width;
}

int LabelHeight(const Callout& callout) {
  const int lines = int(callout.lines.size());
  return lines * Canvas::TextHeight(kTextScale) + (lines - 1) * kLineGap;
}

// Where a label stands: its top and the height of its controls' middle.
struct Placed {
  const Callout* callout = nullptr;
  Rgb colour;
  int top = 0;
};

int TargetsMiddle(const Callout& callout) {
  int sum = 0;
  for (const ScreenRect& rect : callout.targets) sum += rect.y1 + rect.y2 + 1;
  return sum / (2 * int(callout.targets.size()));
}

// The labels of one side from top to bottom: each at its controls' height
// unless the label above is in the way, and all of them moved up where
// they would run off the bottom.
void Stack(std::vector<Placed>& side, int screen_top, int bottom) {
  std::stable_sort(side.begin(), side.end(), [](const Placed& a, const Placed& b) {
    return TargetsMiddle(*a.callout) < TargetsMiddle(*b.callout);
  });
  int free_from = kBorder;
  for (Placed& label : side) {
    label.top = std::max(free_from, screen_top + TargetsMiddle(*label.callout) - LabelHeight(*label.callout) / 2);
    free_from = label.top + LabelHeight(*label.callout) + kLabelGap;
  }
  int free_to = bottom;
  for (auto label = side.rbegin(); label != side.rend(); ++label) {
    label->top = std::min(label->top, free_to - LabelHeight(*label->callout));
    free_to = label->top - kLabelGap;
  }
}

int StackHeight(const std::vector<Callout>& callouts, Callout::Side side) {
  int height = 0, count = 0;
  for (const Callout& callout : callouts) {
    if (callout.side != side) continue;
    height += LabelHeight(callout);
    ++count;
  }
  return height + std::max(0, count - 1) * kLabelGap;
}

struct Layout {
  int screen_left = kBorder;
  int screen_top = kBorder;
  int label_right = 0;  // the left labels end here
  int label_left = 0;   // the right labels start here
  std::vector<Placed> labels;
};

// The line of a label to one of its controls, from the label's side of the
// control's frame to the label's edge.
void JoinLabel(Canvas& canvas, const Layout& layout, const Placed& label, const ScreenRect& rect, int thickness,
               Rgb colour) {
  const bool left = label.callout->side == Callout::kLeft;
  const int middle = label.top + LabelHeight(*label.callout) / 2;
  const int label_x = left ? layout.label_right + 6 : layout.label_left - 6;
  const int target_x = left ? layout.screen_left + rect.x1 - kStroke : layout.screen_left + rect.x2 + kStroke;
  const int target_y = layout.screen_top + (rect.y1 + rect.y2) / 2;
  canvas.Line(label_x, middle, target_x, target_y, thickness, colour);
}

void DrawCallouts(Canvas& canvas, const Layout& layout) {
  // The dark casings first, so that no line's casing cuts into another's
  // colour.
  for (int pass = 0; pass < 2; ++pass) {
    const int grow = pass == 0 ? kCasing : 0;
    for (const Placed& label : layout.labels) {
      const Rgb colour = pass == 0 ? kCasingColour : label.colour;
      for (const ScreenRect& rect : label.callout->targets) {
        canvas.Frame(layout.screen_left + rect.x1, layout.screen_top + rect.y1, layout.screen_left + rect.x2,
                     layout.screen_top + rect.y2, kStroke + grow, colour);
        JoinLabel(canvas, layout, label, rect, kStroke + 2 * grow, colour);
      }
    }
  }
  for (const Placed& label : layout.labels) {
    const bool left = label.callout->side == Callout::kLeft;
    int top = label.top;
    for (const std::string& line : label.callout->lines) {
      const int x = left ? layout.label_right - Canvas::TextWidth(line, kTextScale) : layout.label_left;
      canvas.Text(x, top, line, kTextScale, label.colour);
      top += Canvas::TextHeight(kTextScale) + kLineGap;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: label_screen SCREEN.png CALLOUTS OUT.png");
  int width = 0, height = 0, channels = 0;
  unsigned char* screen = stbi_load(argv[1], &width, &height, &channels, 3);
  if (!screen) Fail(std::string(argv[1]) + ": " + stbi_failure_reason());
  std::vector<std::string> errors;
  const std::vector<Callout> callouts = label_screen::ReadCallouts(ReadText(argv[2]), width, height, errors);
  for (const std::string& error : errors) std::fprintf(stderr, "label_screen: %s: %s\n", argv[2], error.c_str());
  if (!errors.empty()) return 1;
  if (callouts.empty()) Fail(std::string(argv[2]) + ": no callouts");

  int left_width = 0, right_width = 0;
  for (const Callout& callout : callouts)
    (callout.side == Callout::kLeft ? left_width : right_width) =
        std::max(callout.side == Callout::kLeft ? left_width : right_width, LabelWidth(callout));
  Layout layout;
  if (left_width > 0) layout.screen_left = kBorder + left_width + kLineRoom;
  layout.label_right = layout.screen_left - kLineRoom;
  layout.label_left = layout.screen_left + width + kLineRoom;
  const int canvas_width = layout.screen_left + width + (right_width > 0 ? kLineRoom + right_width : 0) + kBorder;
  const int content_height =
      std::max({height, StackHeight(callouts, Callout::kLeft), StackHeight(callouts, Callout::kRight)});
  const int canvas_height = content_height + 2 * kBorder;
  layout.screen_top = kBorder + (content_height - height) / 2;

  std::vector<Placed> left, right;
  for (size_t i = 0; i < callouts.size(); ++i) {
    Placed label{&callouts[i], kColours[i % std::size(kColours)], 0};
    (callouts[i].side == Callout::kLeft ? left : right).push_back(label);
  }
  Stack(left, layout.screen_top, canvas_height - kBorder);
  Stack(right, layout.screen_top, canvas_height - kBorder);
  layout.labels = left;
  layout.labels.insert(layout.labels.end(), right.begin(), right.end());

  Canvas canvas(canvas_width, canvas_height, kBackground);
  canvas.Paste(screen, width, height, 1, layout.screen_left, layout.screen_top);
  stbi_image_free(screen);
  DrawCallouts(canvas, layout);
  if (!stbi_write_png(argv[3], canvas.width(), canvas.height(), 3, canvas.pixels(), canvas.width() * 3))
    Fail(std::string(argv[3]) + ": cannot be written");
  return 0;
}
