// The static editor screen: the piano keyboard, the step controls, the
// placing of the texts, the state left behind, and the whole screen
// against its golden.
#include "editor/editor_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/editor_state.h"
#include "editor/parameter_display.h"
#include "platform/graphics/graphics.h"
#include "song/instrument_record.h"
#include "tests/machine_fixture.h"
#include "tests/png_support.h"
#include "tests/screen_probe.h"

namespace {
using enum gfx::Colour;

class EditorScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetTestMachine();
    DrawEditorScreen();
  }
};

TEST_F(EditorScreenTest, KeyboardRightEdgeIsDarkGrey) { EXPECT_EQ(gfx::PixelAt(478, 440), kDarkGrey); }

TEST_F(EditorScreenTest, BlackKeyOnFirstSeparatorCoversItsRectangle) {
  EXPECT_EQ(CountColour(kBlack, 20, 412, 26, 446), 7 * 35);
  for (int y = 412; y <= 446; ++y) {
    EXPECT_EQ(gfx::PixelAt(19, y), kWhite) << y;
    EXPECT_EQ(gfx::PixelAt(27, y), kWhite) << y;
  }
  EXPECT_EQ(gfx::PixelAt(23, 447), kDarkGrey);  // the separator below the key
  EXPECT_EQ(gfx::PixelAt(20, 447), kWhite);
}

// Below the black keys every white key shows its full width.
TEST_F(EditorScreenTest, WhiteKeysAreTenAndTwelvePixelsWide) {
  std::vector<int> widths;
  int run = 0;
  for (int x = 13; x <= 475; ++x) {
    if (gfx::PixelAt(x, 460) == kWhite) {
      ++run;
    } else {
      EXPECT_EQ(gfx::PixelAt(x, 460), kDarkGrey) << x;
      widths.push_back(run);
      run = 0;
    }
  }
  widths.push_back(run);
  ASSERT_EQ(widths.size(), 36u);
  EXPECT_EQ(widths.front(), 10);
  EXPECT_EQ(widths.back(), 10);
  for (size_t k = 1; k < 35; ++k) EXPECT_EQ(widths[k], 12) << "white key " << k + 1;
}

TEST_F(EditorScreenTest, BlackKeysSitOnTheSeparatorsOfTheTwoThreePattern) {
  for (int i = 1; i <= 36; ++i) {
    int x = 13 * i + 10;
    bool black_key = i <= 34 && i % 7 != 0 && i % 7 != 3;
    // The upper part of the separator: black under a key, dark grey otherwise.
    EXPECT_EQ(gfx::PixelAt(x, 430), black_key ? kBlack : kDarkGrey) << "separator " << i;
    EXPECT_EQ(gfx::PixelAt(x, 450), kDarkGrey) << "separator " << i;
    if (i < 36) {
      EXPECT_EQ(gfx::PixelAt(x - 3, 430), black_key ? kBlack : kWhite) << "separator " << i;
    }
  }
  struct {
    int separator, x;
    bool black_key;
  } const kNamed[] = {{3, 49, false}, {7, 101, false}, {34, 452, true}, {35, 465, false}, {36, 478, false}};
  for (const auto& s : kNamed) {
    EXPECT_EQ(gfx::PixelAt(s.x, 420), s.black_key ? kBlack : kDarkGrey) << s.separator;
    if (s.separator < 36) {
      EXPECT_EQ(gfx::PixelAt(s.x + 2, 420), s.black_key ? kBlack : kWhite) << s.separator;
    }
  }
}

TEST_F(EditorScreenTest, CarrierStepRowFirstControl) {
  EXPECT_EQ(gfx::PixelAt(18, 150), kWhite);
  EXPECT_EQ(gfx::PixelAt(31, 163), kWhite);  // the well's white bottom edge
  EXPECT_EQ(gfx::PixelAt(25, 154), kDarkGrey);
  EXPECT_EQ(gfx::PixelAt(52, 150), kWhite);
  EXPECT_EQ(gfx::PixelAt(65, 163), kDarkGrey);
  EXPECT_EQ(gfx::PixelAt(59, 159), kDarkGrey);
}

TEST_F(EditorScreenTest, ValueDisplaysAreBlankAfterDrawing) {
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(CountColour(kBlack, 31 + 52 * k, 17, 52 + 52 * k, 143), 22 * 127) << "carrier column " << k;
    EXPECT_EQ(CountColour(kBlack, 31 + 52 * k, 197, 52 + 52 * k, 323), 22 * 127) << "modulator column " << k;
  }
  EXPECT_EQ(CountColour(kBlack, 588, 197, 609, 323), 22 * 127);
  EXPECT_EQ(CountColour(kBlack, 571, 12, 627, 78), 57 * 67);  // instrument number well
}

TEST_F(EditorScreenTest, LeavesCentredSmallTextBlackAndSolidBlackFill) {
  const gfx::State& state = gfx::CurrentState();
  EXPECT_EQ(state.horizontal, gfx::kCentreText);
  EXPECT_EQ(state.vertical, gfx::kCentreVertical);
  EXPECT_EQ(state.font, gfx::kSmallFont);
  EXPECT_EQ(state.font_size, 0);
  EXPECT_EQ(state.colour, kBlack);
  EXPECT_FALSE(state.fill_is_pattern);
  EXPECT_EQ(state.fill_colour, kBlack);
}

TEST_F(EditorScreenTest, DrawingTwiceGivesTheSamePixels) {
  gfx::Screen once = gfx::Pixels();
  gfx::SetFillPattern(gfx::Pattern{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, gfx::kLightMagenta);
  gfx::Bar(0, 0, 639, 479);
  gfx::SetTextJustify(gfx::kRightText, gfx::kTopText);
  DrawEditorScreen();
  DrawEditorScreen();
  EXPECT_TRUE(gfx::Pixels() == once);
}

// Texts are centred on their points; glyph shapes may differ, so the
// centre of the drawn ink is allowed a few pixels.
TEST_F(EditorScreenTest, CentredTextsStandOnTheirPoints) {
  struct {
    const char* text;
    int colour;
    PixelBox area;
    int x, y;
  } const kTexts[] = {
      {" Klangformer V1.0 ", kGreen, {0, 351, 438, 398}, 250, 370},
      {" Kel ", kGreen, {559, 106, 639, 159}, 600, 135},
      {" Instrument ", kLightGreen, {550, 106, 639, 124}, 599, 115},
      {" Carrier ", kLightGreen, {451, 121, 537, 143}, 494, 134},
      {" Modulator ", kLightGreen, {451, 301, 537, 323}, 494, 314},
      {" Save ", kBlack, {562, 366, 636, 386}, 599, 378},
      {" Load ", kBlack, {562, 402, 636, 422}, 599, 413},
      {" Exit ", kBlack, {562, 456, 636, 476}, 599, 467},
  };
  for (const auto& t : kTexts) {
    auto box = BoxOfColour(t.colour, t.area.x1, t.area.y1, t.area.x2, t.area.y2);
    ASSERT_TRUE(box) << t.text << " drew nothing";
    EXPECT_NEAR(box->CentreX(), t.x, 3.0) << t.text;
    // Stroked text stands half a descender low, and descenders (the g of
    // " Klangformer ") pull the ink's centre down further.
    EXPECT_NEAR(box->CentreY(), t.y, 7.0) << t.text;
  }
}

TEST_F(EditorScreenTest, SliderNamesStandUnderTheirColumns) {
  for (int k = 0; k < 8; ++k) {
    int x = 42 + 52 * k;
    auto box = BoxOfColour(kBlack, x - 25, 165, x + 25, 176);
    ASSERT_TRUE(box) << k;
    EXPECT_NEAR(box->CentreX(), x, 3.0) << k;
  }
}

// The whole screen with a fixed instrument shown over it.
TEST_F(EditorScreenTest, ScreenWithInstrumentMatchesGolden) {
  const InstrumentRecord kInstrument{0xA1, 0x51, 0x8F, 0x40, 0xF2, 0x73, 0x5A, 0x26,
                                     0x01, 0x02, 0x0B, 0x00, 0x7F, 0x07, 0x00, 0x00};
  std::copy(kInstrument.begin(), kInstrument.end(), work_record.begin() + kSbiInstrumentStart);
  current_instrument = 11;
  instrument_number = 12;
  test_enabled = kTestOn;
  ShowInstrument(true);
  EXPECT_TRUE(ScreenMatchesGolden("editor_screen"));
}
}  // namespace
