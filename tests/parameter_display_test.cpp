// The value display: slider bars and numbers, "on"/"off" indicators, the
// MIDI numbers and the instrument number, drawn from work_record.
#include "editor/parameter_display.h"

#include <gtest/gtest.h>

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "platform/graphics/graphics.h"
#include "song/instrument_record.h"
#include "tests/machine_fixture.h"
#include "tests/screen_probe.h"

namespace {
using enum gfx::Colour;

// Slider places as drawn on the screen: right edge x, bottom row y.
struct Place {
  int x, y, pixels_per_step, bar_colour;
};
Place PlaceOf(int id) {
  const SliderField& f = kSliderFields[id];
  return {f.x, f.y, f.pixels_per_step, f.bar_colour};
}

// Rows of the slider column entirely in colour.
int FullRowsOf(int colour, const Place& p) {
  int rows = 0;
  for (int y = p.y - 126; y <= p.y; ++y) rows += CountColour(colour, p.x - 21, y, p.x, y) == 22;
  return rows;
}

void SetInstrument(const InstrumentRecord& instrument) {
  std::copy(instrument.begin(), instrument.end(), work_record.begin() + kSbiInstrumentStart);
}

// The number the Instrument box shows, with the index it stands for.
void ShowAsInstrument(int number) {
  current_instrument = uint8_t(number - 1);
  instrument_number = uint8_t(number);
}

class EditorParameterDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshEditorScreen(); }
  static void FreshEditorScreen() {
    test::ResetTestMachine();
    DrawEditorScreen();
    SetInstrument(InstrumentRecord{});
    ShowAsInstrument(1);
    test_enabled = kTestOff;
  }
};

TEST(EditorNumberTextTest, RightAlignsInTwoCharactersAndNeverCuts) {
  struct {
    int value;
    const char* text;
  } const kCases[] = {{0, " 0"},  {5, " 5"},  {7, " 7"},    {9, " 9"},    {10, "10"},
                      {63, "63"}, {99, "99"}, {100, "100"}, {127, "127"}, {255, "255"}};
  for (const auto& c : kCases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

// Each row of the column is either all bar colour (even rows from the bar's
// top down) or all black.
TEST_F(EditorParameterDisplayTest, SliderColumnsShowTheStripedBar) {
  struct {
    int id, value, colour, x1, top_row;
  } const kCases[] = {
      {1, 0, kYellow, 31, 144},  // nothing coloured
      {1, 15, kYellow, 31, 24}, {2, 63, kLightRed, 83, 18},  {17, 7, kLightBlue, 588, 198},
      {7, 3, kRed, 343, 18},    {10, 1, kLightRed, 83, 322}, {16, 2, 13, 395, 240},
  };
  for (const auto& c : kCases) {
    FreshEditorScreen();
    const Place p = PlaceOf(c.id);
    ASSERT_EQ(p.x - 21, c.x1);
    PaintRect(kMagenta, p.x - 21, p.y - 126, p.x, p.y);
    DrawSlider(c.id, uint16_t(c.value));
    for (int y = p.y - 126; y <= p.y; ++y) {
      int expected = (y >= c.top_row && y % 2 == 0) ? c.colour : kBlack;
      EXPECT_EQ(CountColour(expected, c.x1, y, c.x1 + 21, y), 22)
          << "slider " << c.id << " value " << c.value << " row " << y;
    }
  }
}

TEST_F(EditorParameterDisplayTest, EverySliderShowsValueTimesStepHalvedRows) {
  for (int id = 1; id <= kSliderCount; ++id) {
    const Place p = PlaceOf(id);
    int maximum = 126 / p.pixels_per_step;
    for (int value : {0, 1, maximum / 2, maximum}) {
      DrawSlider(id, uint16_t(value));
      EXPECT_EQ(FullRowsOf(p.bar_colour, p), value * p.pixels_per_step / 2) << "slider " << id << " value " << value;
    }
  }
}

TEST_F(EditorParameterDisplayTest, SliderNumberIsClearedAndDrawnInTheNumberColour) {
  struct {
    int id, value, colour;
  } const kCases[] = {{1, 0, kYellow}, {17, 7, kLightCyan}, {7, 3, kLightRed}, {2, 63, kLightRed}, {13, 12, 10}};
  for (const auto& c : kCases) {
    const Place p = PlaceOf(c.id);
    PaintRect(kMagenta, p.x - 19, p.y + 10, p.x - 2, p.y + 18);
    DrawSlider(c.id, uint16_t(c.value));
    int area = 18 * 9;
    int ink = CountColour(c.colour, p.x - 19, p.y + 10, p.x - 2, p.y + 18);
    EXPECT_GT(ink, 0) << "slider " << c.id;
    EXPECT_EQ(ink + CountColour(kBlack, p.x - 19, p.y + 10, p.x - 2, p.y + 18), area) << "slider " << c.id;
    // The well's bevel around the number area is left alone.
    EXPECT_EQ(gfx::PixelAt(p.x - 21, p.y + 7), 8) << "slider " << c.id;
  }
}

TEST_F(EditorParameterDisplayTest, OversizedValueStaysInsideTheColumn) {
  DrawSlider(1, 200);
  EXPECT_EQ(CountColour(kYellow, 31, 0, 52, 16), 0);
  EXPECT_EQ(gfx::PixelAt(31, 10), 8);  // the carrier well's top edge
}

// Which indicator row a set of bits turns on, written out by hand.
struct Indicator {
  int row, y;
  int byte, bit;  // byte -1: test_enabled
};
const Indicator kIndicators[] = {{1, 16, 1, 7},  {2, 42, 1, 6},  {3, 68, 1, 5},  {4, 94, 1, 4},  {5, 170, 10, 0},
                                 {6, 196, 0, 7}, {7, 222, 0, 6}, {8, 248, 0, 5}, {9, 274, 0, 4}, {10, 375, -1, 0}};

bool WellShows(int y, int colour) { return CountColour(colour, 517, y - 4, 535, y + 5) > 0; }

TEST_F(EditorParameterDisplayTest, EachIndicatorFollowsItsOwnBit) {
  for (const Indicator& on : kIndicators) {
    InstrumentRecord instrument{};
    instrument[kFeedbackConnection] = 0x01;  // additive: " FM " off
    if (on.byte == kFeedbackConnection)
      instrument[kFeedbackConnection] = 0x00;
    else if (on.byte >= 0)
      instrument[size_t(on.byte)] = uint8_t(1 << on.bit);
    SetInstrument(instrument);
    test_enabled = on.byte < 0 ? kTestOn : kTestOff;
    ShowInstrument(false);
    for (const Indicator& row : kIndicators) {
      bool expect_on = row.row == on.row;
      EXPECT_EQ(WellShows(row.y, kLightRed), expect_on) << "row " << row.row << " with row " << on.row << " on";
      EXPECT_EQ(WellShows(row.y, kLightCyan), !expect_on) << "row " << row.row << " with row " << on.row << " on";
    }
  }
}

TEST_F(EditorParameterDisplayTest, FmIndicatorIgnoresTheFeedbackBits) {
  for (int byte10 : {0x00, 0x0E, 0xF0, 0xFE, 0x01, 0x0F, 0xF1, 0xFF}) {
    InstrumentRecord instrument{};
    instrument[kFeedbackConnection] = uint8_t(byte10);
    SetInstrument(instrument);
    ShowInstrument(false);
    bool fm = (byte10 & 1) == 0;
    EXPECT_EQ(WellShows(170, kLightRed), fm) << byte10;
    EXPECT_EQ(WellShows(170, kLightCyan), !fm) << byte10;
  }
}

TEST_F(EditorParameterDisplayTest, OnOffKeepsInsideItsWell) {
  PaintRect(kMagenta, 513, 164, 539, 177);
  DrawOnOff(5, false);
  EXPECT_EQ(CountColour(kMagenta, 517, 166, 535, 175), 0);
  // Around the cleared bar the well keeps what it held, text strokes aside.
  for (int y = 164; y <= 177; ++y)
    for (int x = 513; x <= 539; ++x) {
      bool cleared = x >= 517 && x <= 535 && y >= 166 && y <= 175;
      if (cleared) continue;
      EXPECT_TRUE(gfx::PixelAt(x, y) == kMagenta || gfx::PixelAt(x, y) == kLightCyan) << x << ", " << y;
    }
}

TEST_F(EditorParameterDisplayTest, MidiNumbersAreRightAlignedAndCentred) {
  InstrumentRecord instrument{};
  instrument[kMidiInstrumentNumber] = 127;
  instrument[kMidiNoteNumber] = 7;
  SetInstrument(instrument);
  ShowInstrument(false);
  auto wide = BoxOfColour(kYellow, 501, 405, 519, 425);
  auto narrow = BoxOfColour(kYellow, 501, 435, 519, 455);
  ASSERT_TRUE(wide && narrow);
  EXPECT_NEAR(wide->CentreX(), 510, 2.0);
  EXPECT_GE(wide->x2 - wide->x1, 12);  // three digits
  // " 7": the digit stands in the right half, after the leading space.
  EXPECT_GT(narrow->CentreX(), 510);
}

// A value drawn over another one looks as if drawn on a fresh screen: the
// clearing bars take away every stroke of the old text.
TEST_F(EditorParameterDisplayTest, RedrawingAValueLeavesNoTraceOfTheOldOne) {
  struct Case {
    const char* what;
    void (*draw_old)();
    void (*draw_new)();
    PixelBox area;  // the control's well
  };
  const Case kCases[] = {
      {"slider number 15 -> 5", [] { DrawSlider(1, 15); }, [] { DrawSlider(1, 5); }, {31, 150, 52, 163}},
      {"feedback number 7 -> 0", [] { DrawSlider(17, 7); }, [] { DrawSlider(17, 0); }, {588, 330, 609, 343}},
      {"indicator off -> on", [] { DrawOnOff(1, false); }, [] { DrawOnOff(1, true); }, {513, 10, 539, 23}},
      {"indicator on -> off", [] { DrawOnOff(10, true); }, [] { DrawOnOff(10, false); }, {513, 369, 539, 382}},
      {"MIDI instrument 127 -> 7",
       [] {
         SetInstrumentByte(kMidiInstrumentNumber, 127);
         ShowInstrument(false);
       },
       [] {
         SetInstrumentByte(kMidiInstrumentNumber, 7);
         ShowInstrument(false);
       },
       {500, 410, 521, 423}},
      {"instrument number 88 -> 1",
       [] {
         ShowAsInstrument(88);
         ShowInstrument(false);
       },
       [] {
         ShowAsInstrument(1);
         ShowInstrument(false);
       },
       {569, 10, 629, 80}},
  };
  for (const Case& c : kCases) {
    FreshEditorScreen();
    c.draw_new();
    gfx::Screen fresh = gfx::Pixels();
    FreshEditorScreen();
    c.draw_old();
    c.draw_new();
    int differing = 0;
    for (int y = c.area.y1; y <= c.area.y2; ++y)
      for (int x = c.area.x1; x <= c.area.x2; ++x)
        differing += gfx::PixelAt(x, y) != fresh[size_t(y * gfx::kScreenWidth + x)];
    EXPECT_EQ(differing, 0) << c.what;
  }
}

TEST_F(EditorParameterDisplayTest, InstrumentNumberInYellowTriplexCentred) {
  ShowAsInstrument(12);
  ShowInstrument(false);
  auto twelve = BoxOfColour(kYellow, 571, 12, 627, 78);
  ASSERT_TRUE(twelve);
  EXPECT_NEAR(twelve->CentreX(), 600, 3.0);
  EXPECT_NEAR(twelve->CentreY(), 35, 4.0);
  EXPECT_GE(twelve->y2 - twelve->y1, 28);  // capitals of 32 pixels: digits about that tall
  ShowAsInstrument(1);
  ShowInstrument(false);
  auto one = BoxOfColour(kYellow, 571, 12, 627, 78);
  ASSERT_TRUE(one);
  EXPECT_GT(one->x1, 600);  // " 1": the digit right of the centre
  const gfx::State& state = gfx::CurrentState();
  EXPECT_EQ(state.font, gfx::kTriplexFont);
  EXPECT_EQ(state.font_size, 5);
  EXPECT_EQ(state.horizontal, gfx::kCentreText);
  EXPECT_EQ(state.vertical, gfx::kCentreVertical);
}

// A fixed instrument and the values its sliders show, worked out by hand.
TEST_F(EditorParameterDisplayTest, FullRedrawShowsEveryFieldOfTheInstrument) {
  SetInstrument(
      InstrumentRecord{0xA1, 0x5C, 0x80, 0x4A, 0xF2, 0x73, 0x5A, 0x26, 0xFE, 0x03, 0x0B, 0x99, 60, 72, 0xEE, 0xEE});
  const int kShown[kSliderCount + 1] = {0, 12, 53, 8, 12, 13, 9, 1, 3, 1, 63, 0, 13, 10, 5, 2, 2, 5};
  ShowInstrument(true);
  for (int id = 1; id <= kSliderCount; ++id) {
    EXPECT_EQ(ShownSliderValue(id), kShown[id]) << "slider " << id;
    const Place p = PlaceOf(id);
    EXPECT_EQ(FullRowsOf(p.bar_colour, p), kShown[id] * p.pixels_per_step / 2) << "slider " << id;
  }
  // The modulator's attenuation 0 is the full " Volumen " bar.
  EXPECT_EQ(FullRowsOf(kLightRed, PlaceOf(10)), 63);
}

TEST_F(EditorParameterDisplayTest, PartialRedrawLeavesTheSlidersAlone) {
  SetInstrument(InstrumentRecord{0x01, 0x0F, 0x3F, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x03, 0x0E, 0, 1, 2, 0, 0});
  ShowInstrument(true);
  gfx::Screen before = gfx::Pixels();
  SetInstrument(InstrumentRecord{0x0F, 0x01, 0x00, 0x3F, 0x00, 0xFF, 0x00, 0xFF, 0x03, 0x00, 0x00, 0, 1, 2, 0, 0});
  ShowInstrument(false);
  for (int id = 1; id <= kSliderCount; ++id) {
    const Place p = PlaceOf(id);
    for (int y = p.y - 126; y <= p.y + 18; ++y)
      for (int x = p.x - 21; x <= p.x; ++x)
        ASSERT_EQ(gfx::PixelAt(x, y), before[size_t(y * gfx::kScreenWidth + x)])
            << "slider " << id << " at (" << x << ", " << y << ")";
  }
}
}  // namespace
