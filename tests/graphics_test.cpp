// The graphics layer's drawing operations, pixel by pixel.
#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"
#include "tests/machine_fixture.h"

namespace {

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetTestMachine(); }

  // The pixels of colour c inside the rectangle, row by row as '#' and '.'.
  static std::string Picture(int x1, int y1, int x2, int y2, int c) {
    std::string picture;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) picture += gfx::PixelAt(x, y) == c ? '#' : '.';
      picture += '\n';
    }
    return picture;
  }
  static int Count(int c) {
    int n = 0;
    for (uint8_t p : gfx::Pixels()) n += p == c;
    return n;
  }
};

TEST_F(GraphicsTest, BarsIncludeBothCornersAndAreClipped) {
  struct Case {
    int x1, y1, x2, y2;
    int pixels;
  } cases[] = {
      {10, 10, 10, 10, 1},        // a single pixel
      {10, 10, 13, 12, 12},       // 4 x 3
      {13, 12, 10, 10, 12},       // corners in either order
      {-5, -5, 1, 1, 4},          // clipped at the top left
      {630, 470, 700, 500, 100},  // clipped at the bottom right
      {0, 0, 639, 479, 640 * 480},
  };
  for (const auto& c : cases) {
    test::ResetTestMachine();
    gfx::SetFillSolid(gfx::kLightBlue);
    gfx::MoveTo(3, 4);
    gfx::Bar(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Count(9), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_EQ(gfx::GetX(), 3);
    EXPECT_EQ(gfx::GetY(), 4);
  }
}

TEST_F(GraphicsTest, PatternRowsFollowScreenRowsModEight) {
  // Row r of the pattern applies to screen rows with y mod 8 = r; bit 7 is
  // the leftmost of every eight pixels; clear bits give colour 0.
  gfx::SetFillSolid(gfx::kWhite);
  gfx::Bar(0, 0, 639, 479);
  gfx::SetFillPattern({0x80, 0x01, 0xF0, 0x00, 0xFF, 0xAA, 0x0F, 0x55}, gfx::kYellow);
  gfx::Bar(3, 5, 18, 14);
  EXPECT_EQ(Picture(3, 5, 18, 14, 14),
            ".#.#.#.#.#.#.#.#\n"    // y 5: AA, from x 3
            ".####....####...\n"    // y 6: 0F
            "#.#.#.#.#.#.#.#.\n"    // y 7: 55
            ".....#.......#..\n"    // y 8: 80
            "....#.......#...\n"    // y 9: 01
            "#....####....###\n"    // y 10: F0
            "................\n"    // y 11: 00
            "################\n"    // y 12: FF
            ".#.#.#.#.#.#.#.#\n"    // y 13: AA
            ".####....####...\n");  // y 14: 0F
  EXPECT_EQ(Count(15), 640 * 480 - 16 * 10) << "clear bits are colour 0, not left alone";
}

TEST_F(GraphicsTest, StripesColourEvenRowsWhereverTheBarIs) {
  gfx::SetFillPattern({0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}, gfx::kLightGreen);
  gfx::Bar(31, 135, 52, 143);
  for (int y = 135; y <= 143; ++y)
    for (int x = 31; x <= 52; ++x) ASSERT_EQ(gfx::PixelAt(x, y), y % 2 == 0 ? 10 : 0) << x << "," << y;
  test::ResetTestMachine();
  gfx::SetFillPattern({0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}, gfx::kLightGreen);
  gfx::Bar(0, 7, 639, 7);
  EXPECT_EQ(Count(10), 0) << "a one-row bar on an odd row is all black";
}

TEST_F(GraphicsTest, LinesDrawBothEndsAndMoveThePosition) {
  struct Case {
    int x1, y1, x2, y2;
    std::string picture;  // over (0,0)-(4,3)
  } cases[] = {
      {0, 0, 4, 0, "#####\n.....\n.....\n.....\n"}, {4, 0, 0, 0, "#####\n.....\n.....\n.....\n"},
      {1, 3, 1, 0, ".#...\n.#...\n.#...\n.#...\n"}, {2, 2, 2, 2, ".....\n.....\n..#..\n.....\n"},
      {0, 0, 3, 3, "#....\n.#...\n..#..\n...#.\n"}, {0, 3, 4, 1, ".....\n...##\n.##..\n#....\n"},
  };
  for (const auto& c : cases) {
    test::ResetTestMachine();
    gfx::SetColour(gfx::kDarkGrey);
    gfx::MoveTo(c.x1, c.y1);
    gfx::LineTo(c.x2, c.y2);
    EXPECT_EQ(Picture(0, 0, 4, 3, 8), c.picture) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    EXPECT_EQ(gfx::GetX(), c.x2);
    EXPECT_EQ(gfx::GetY(), c.y2);
  }
}

TEST_F(GraphicsTest, StateAndPaletteAreKeptUntilSetAgain) {
  gfx::SetColour(gfx::kLightRed);
  gfx::SetTextJustify(gfx::kCentreText, gfx::kCentreVertical);
  gfx::SetTextStyle(gfx::kSmallFont, 0);
  gfx::SetFillSolid(gfx::kCyan);
  gfx::Bar(0, 0, 1, 1);
  const gfx::State& s = gfx::CurrentState();
  EXPECT_EQ(s.colour, 12);
  EXPECT_EQ(s.horizontal, gfx::kCentreText);
  EXPECT_EQ(s.vertical, gfx::kCentreVertical);
  EXPECT_EQ(s.font, gfx::kSmallFont);
  EXPECT_EQ(s.font_size, 0);
  EXPECT_FALSE(s.fill_is_pattern);
  EXPECT_EQ(s.fill_colour, 3);

  uint64_t before = gfx::ScreenVersion();
  gfx::SetPalette(2, gfx::kGreen);
  EXPECT_EQ(gfx::Palette()[2], 2);
  gfx::SetPalette(2, gfx::kLightGreen);
  EXPECT_EQ(gfx::Palette()[2], 10);
  EXPECT_GT(gfx::ScreenVersion(), before) << "a palette change must be shown";
  EXPECT_EQ(gfx::StandardRgb(6), (std::array<uint8_t, 3>{170, 85, 0}));
}

TEST_F(GraphicsTest, InitAcceptsOnlyVgaHighResolution) {
  gfx::Init(gfx::kVgaDriver, 1, "");
  EXPECT_NE(gfx::Result(), gfx::kOk);
  EXPECT_FALSE(gfx::IsOn());
  EXPECT_EQ(gfx::Result(), gfx::kOk) << "reading the result resets it";
  gfx::SetFillSolid(gfx::kMagenta);
  gfx::Bar(0, 0, 9, 9);
  gfx::Init(gfx::kVgaDriver, gfx::kVgaHighMode, "");
  EXPECT_EQ(gfx::Result(), gfx::kOk);
  EXPECT_TRUE(gfx::IsOn());
  EXPECT_EQ(Count(0), 640 * 480) << "a new mode starts black";
  gfx::Close();
  EXPECT_FALSE(gfx::IsOn());
}

}  // namespace
