// The drawing kit to the pixel: bevels, step controls, switch columns and
// the stripe pattern.
#include "editor/drawing_kit.h"

#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"
#include "tests/machine_fixture.h"
#include "tests/screen_probe.h"

namespace {
using enum gfx::Colour;

class EditorDrawingKitTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshMagentaScreen(); }
  static void FreshMagentaScreen() {
    test::ResetTestMachine();
    PaintRect(kMagenta, 0, 0, 639, 479);
  }
};

// The colour the bevel table gives (x, y) of a box, from its light and shadow
// colours; the rules are checked in the order that makes the corners right.
int BevelColour(int x, int y, int x1, int y1, int x2, int y2, int light, int shadow, int face) {
  if (y == y2 || (x == x2 && y >= y1 + 1)) return shadow;
  if (y == y1 || x == x1) return light;
  if ((y == y2 - 1 && x >= x1 + 1 && x <= x2 - 1) || (x == x2 - 1 && y >= y1 + 2 && y <= y2 - 1)) return shadow;
  if ((y == y1 + 1 && x >= x1 + 1 && x <= x2 - 1) || (x == x1 + 1 && y >= y1 + 1 && y <= y2 - 2)) return light;
  return face;
}

struct BoxCase {
  const char* name;
  int x1, y1, x2, y2;
};
const BoxCase kBoxes[] = {
    {"button", 0, 0, 13, 13}, {"well", 513, 10, 539, 23}, {"panel", 0, 0, 549, 350}, {"wide flat", 100, 200, 300, 205}};

TEST_F(EditorDrawingKitTest, RaisedBoxNamedCornersAndInterior) {
  DrawRaisedBox(0, 0, 13, 13);
  struct {
    int x, y, colour;
  } const kPixels[] = {{0, 0, kWhite},     {13, 0, kWhite},     {1, 1, kWhite},     {12, 1, kWhite},
                       {0, 13, kDarkGrey}, {13, 13, kDarkGrey}, {1, 12, kDarkGrey}, {12, 12, kDarkGrey}};
  for (const auto& p : kPixels) EXPECT_EQ(gfx::PixelAt(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
  EXPECT_EQ(CountColour(kLightGrey, 2, 2, 11, 11), 100);
  EXPECT_EQ(CountColour(kLightGrey, 0, 0, 13, 13), 100);
}

TEST_F(EditorDrawingKitTest, SunkenBoxIsTheInverseBevelOverBlack) {
  DrawSunkenBox(0, 0, 13, 13);
  struct {
    int x, y, colour;
  } const kPixels[] = {{0, 0, kDarkGrey}, {13, 0, kDarkGrey}, {1, 1, kDarkGrey}, {12, 1, kDarkGrey},
                       {0, 13, kWhite},   {13, 13, kWhite},   {1, 12, kWhite},   {12, 12, kWhite}};
  for (const auto& p : kPixels) EXPECT_EQ(gfx::PixelAt(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
  EXPECT_EQ(CountColour(kBlack, 2, 2, 11, 11), 100);
}

TEST_F(EditorDrawingKitTest, EveryPixelOfRaisedAndSunkenBoxesFollowsTheBevel) {
  for (const BoxCase& box : kBoxes) {
    for (bool raised : {true, false}) {
      FreshMagentaScreen();
      if (raised)
        DrawRaisedBox(box.x1, box.y1, box.x2, box.y2);
      else
        DrawSunkenBox(box.x1, box.y1, box.x2, box.y2);
      int light = raised ? kWhite : kDarkGrey;
      int shadow = raised ? kDarkGrey : kWhite;
      int face = raised ? kLightGrey : kBlack;
      int wrong = 0;
      for (int y = box.y1 - 1; y <= box.y2 + 1; ++y)
        for (int x = box.x1 - 1; x <= box.x2 + 1; ++x) {
          if (x < 0 || y < 0) continue;
          bool inside = x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2;
          int expected = inside ? BevelColour(x, y, box.x1, box.y1, box.x2, box.y2, light, shadow, face) : kMagenta;
          if (gfx::PixelAt(x, y) != expected && wrong++ < 3)
            ADD_FAILURE() << box.name << (raised ? " raised" : " sunken") << " (" << x << ", " << y
                          << "): " << int(gfx::PixelAt(x, y)) << " instead of " << expected;
        }
    }
  }
}

TEST_F(EditorDrawingKitTest, BoxesLeaveColourAndFillAndKeepTextSettings) {
  gfx::SetTextStyle(gfx::kTriplexFont, 4);
  gfx::SetTextJustify(gfx::kRightText, gfx::kBottomText);
  DrawRaisedBox(10, 10, 30, 30);
  EXPECT_EQ(gfx::CurrentState().colour, kDarkGrey);
  EXPECT_FALSE(gfx::CurrentState().fill_is_pattern);
  EXPECT_EQ(gfx::CurrentState().fill_colour, kLightGrey);
  DrawSunkenBox(10, 10, 30, 30);
  EXPECT_EQ(gfx::CurrentState().colour, kWhite);
  EXPECT_FALSE(gfx::CurrentState().fill_is_pattern);
  EXPECT_EQ(gfx::CurrentState().fill_colour, kBlack);
  EXPECT_EQ(gfx::CurrentState().font, gfx::kTriplexFont);
  EXPECT_EQ(gfx::CurrentState().font_size, 4);
  EXPECT_EQ(gfx::CurrentState().horizontal, gfx::kRightText);
  EXPECT_EQ(gfx::CurrentState().vertical, gfx::kBottomText);
}

TEST_F(EditorDrawingKitTest, StepControlCoversItsThreePiecesExactly) {
  DrawStepControl(22, 150, 35, 163);
  EXPECT_EQ(CountColour(kMagenta, 18, 150, 65, 163), 0);
  for (int y = 149; y <= 164; ++y) {
    EXPECT_EQ(gfx::PixelAt(17, y), kMagenta) << y;
    EXPECT_EQ(gfx::PixelAt(66, y), kMagenta) << y;
  }
  for (int x = 17; x <= 66; ++x) {
    EXPECT_EQ(gfx::PixelAt(x, 149), kMagenta) << x;
    EXPECT_EQ(gfx::PixelAt(x, 164), kMagenta) << x;
  }
  // The later piece paints the shared column: the well's dark-grey left
  // edge at 31, the decrease button's white left edge at 52.
  for (int y = 150; y <= 162; ++y) {
    EXPECT_EQ(gfx::PixelAt(31, y), kDarkGrey) << y;
    EXPECT_EQ(gfx::PixelAt(52, y), kWhite) << y;
  }
  EXPECT_EQ(gfx::PixelAt(31, 163), kWhite);
  EXPECT_EQ(gfx::PixelAt(52, 163), kDarkGrey);
  EXPECT_EQ(CountColour(kBlack, 33, 152, 50, 161), 18 * 10);
}

TEST_F(EditorDrawingKitTest, StepControlArrowsRunThroughTheirApexes) {
  DrawStepControl(22, 150, 35, 163);
  struct {
    const char* what;
    int x, y;
  } const kArrowPoints[] = {{"up start", 21, 159},   {"up apex", 25, 154},   {"up end", 28, 159},
                            {"down start", 55, 154}, {"down apex", 59, 159}, {"down end", 62, 154}};
  for (const auto& p : kArrowPoints) EXPECT_EQ(gfx::PixelAt(p.x, p.y), kDarkGrey) << p.what;
  // Nothing of the arrows above the up apex or below the down apex.
  EXPECT_EQ(gfx::PixelAt(25, 153), kLightGrey);
  EXPECT_EQ(gfx::PixelAt(59, 160), kLightGrey);
}

TEST_F(EditorDrawingKitTest, StepButtonsLeaveTheGapUntouched) {
  DrawStepButtons(22, 150, 35, 163);
  EXPECT_EQ(CountColour(kMagenta, 32, 150, 51, 163), 20 * 14);
  EXPECT_EQ(gfx::PixelAt(31, 155), kDarkGrey);  // the increase button's right edge
  EXPECT_EQ(gfx::PixelAt(52, 155), kWhite);     // the decrease button's left edge
  EXPECT_EQ(gfx::PixelAt(25, 154), kDarkGrey);
  EXPECT_EQ(gfx::PixelAt(59, 159), kDarkGrey);
}

TEST_F(EditorDrawingKitTest, StepRowPlacesEightControls52PixelsApart) {
  DrawStepRow(22, 330);
  for (int k = 0; k < 8; ++k) {
    int dx = 52 * k;
    EXPECT_EQ(gfx::PixelAt(25 + dx, 334), kDarkGrey) << k;
    EXPECT_EQ(gfx::PixelAt(59 + dx, 339), kDarkGrey) << k;
    EXPECT_EQ(gfx::PixelAt(31 + dx, 335), kDarkGrey) << k;
    EXPECT_EQ(gfx::PixelAt(52 + dx, 335), kWhite) << k;
    EXPECT_EQ(CountColour(kBlack, 33 + dx, 332, 50 + dx, 341), 180) << k;
  }
  EXPECT_EQ(CountColour(kMagenta, 18, 330, 18 + 52 * 7 + 47, 343), 4 * 14 * 7);  // the 4-pixel gaps
  EXPECT_EQ(gfx::PixelAt(17 + 52 * 8 - 3, 336), kMagenta);
}

TEST_F(EditorDrawingKitTest, SwitchColumnHasFourButtonsAndWells) {
  DrawSwitchColumn(487, 190);
  for (int k = 0; k < 4; ++k) {
    int y = 190 + 26 * k;
    EXPECT_EQ(gfx::PixelAt(487, y), kWhite) << k;
    EXPECT_EQ(gfx::PixelAt(500, y + 13), kDarkGrey) << k;
    EXPECT_EQ(CountColour(kLightGrey, 487, y, 500, y + 13), 100) << k;
    EXPECT_EQ(gfx::PixelAt(513, y), kDarkGrey) << k;
    EXPECT_EQ(gfx::PixelAt(539, y + 13), kWhite) << k;
    EXPECT_EQ(CountColour(kBlack, 513, y, 539, y + 13), 23 * 10) << k;
    EXPECT_EQ(CountColour(kMagenta, 501, y, 512, y + 13), 12 * 14) << k;
    EXPECT_EQ(CountColour(kMagenta, 487, y + 14, 539, y + 25), 53 * 12) << k;
  }
}

TEST_F(EditorDrawingKitTest, StripePatternColoursEvenRowsOnly) {
  gfx::SetFillPattern(stripe_pattern, kYellow);
  gfx::Bar(31, 135, 52, 143);
  for (int y = 135; y <= 143; ++y) {
    int expected = y % 2 == 0 ? kYellow : kBlack;
    EXPECT_EQ(CountColour(expected, 31, y, 52, y), 22) << "row " << y;
  }
  gfx::Bar(100, 301, 120, 301);
  EXPECT_EQ(CountColour(kBlack, 100, 301, 120, 301), 21);
}
}  // namespace
