// Text drawing: font registration, metrics, justification, umlauts and
// colours, measured on the drawn pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "tests/machine_fixture.h"

namespace {

constexpr gfx::Colour kBackground = gfx::kCyan;
constexpr gfx::Colour kInk = gfx::kYellow;

struct Box {
  int left = gfx::kScreenWidth, top = gfx::kScreenHeight, right = -1, bottom = -1;
  int count = 0;
  bool Empty() const { return count == 0; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// The bounding box of every pixel of `colour`.
Box InkBox(gfx::Colour colour = kInk) {
  Box box;
  for (int y = 0; y < gfx::kScreenHeight; ++y)
    for (int x = 0; x < gfx::kScreenWidth; ++x)
      if (gfx::PixelAt(x, y) == colour) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
        ++box.count;
      }
  return box;
}

std::vector<uint8_t> Snapshot() { return {gfx::Pixels().begin(), gfx::Pixels().end()}; }

struct FontSize {
  gfx::Font font;
  int size;
  const char* name;
};

constexpr FontSize kAllFonts[] = {
    {gfx::kBitmapFont, 0, "bitmap 0"},   {gfx::kSmallFont, 0, "Small 0"},     {gfx::kSmallFont, 6, "Small 6"},
    {gfx::kTriplexFont, 4, "Triplex 4"}, {gfx::kTriplexFont, 5, "Triplex 5"}, {gfx::kSansSerifFont, 4, "Sans 4"},
    {gfx::kGothicFont, 4, "Gothic 4"},
};

class GraphicsTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetTestMachine();
    gfx::SetColour(kInk);
    Clear();
  }
  // Repaints the background; the text state stays.
  static void Clear() {
    gfx::SetFillSolid(kBackground);
    gfx::Bar(0, 0, gfx::kScreenWidth - 1, gfx::kScreenHeight - 1);
  }
  void Style(const FontSize& f, gfx::HorizontalJustify horizontal, gfx::VerticalJustify vertical) {
    gfx::SetTextStyle(f.font, f.size);
    gfx::SetTextJustify(horizontal, vertical);
  }
  Box Draw(int x, int y, const std::string& text) {
    Clear();
    gfx::OutTextXY(x, y, text);
    return InkBox();
  }
};

TEST(GraphicsFontTest, TagsGiveFontNumbersAndUnknownTagsFail) {
  struct Case {
    const char* tag;
    int expected;
  };
  const Case cases[] = {{"TRIP", gfx::kTriplexFont},
                        {"LITT", gfx::kSmallFont},
                        {"SANS", gfx::kSansSerifFont},
                        {"GOTH", gfx::kGothicFont}};
  for (const Case& c : cases) EXPECT_EQ(gfx::RegisterFont(c.tag), c.expected) << c.tag;
  for (const char* tag : {"", "trip", "TRIPX", "BOLD", "GOT"}) EXPECT_LT(gfx::RegisterFont(tag), 0) << tag;
}

// A probe whose ink fills the text box's height: the full block of the
// bitmap font fills its cell, a stroked "H" reaches from cap top to
// baseline with a side bearing of a few pixels.
std::string Probe(const FontSize& f) { return f.font == gfx::kBitmapFont ? "\xDB" : "H"; }

// The probe's ink starts, centres and ends where the justification puts
// the text.
TEST_F(GraphicsTextTest, JustificationPlacesTheTextAtThePoint) {
  const int x = 320, y = 240;
  for (const FontSize& f : kAllFonts) {
    SCOPED_TRACE(f.name);
    gfx::SetTextStyle(f.font, f.size);
    const int width = gfx::TextWidth(Probe(f));
    const int height = gfx::TextHeight(Probe(f));
    const int bearing = std::max(2, width / 4);

    Style(f, gfx::kLeftText, gfx::kCentreVertical);
    Box left = Draw(x, y, Probe(f));
    EXPECT_GE(left.left, x);
    EXPECT_LE(left.left, x + bearing);

    Style(f, gfx::kCentreText, gfx::kCentreVertical);
    Box centre = Draw(x, y, Probe(f));
    EXPECT_LE(std::abs(centre.left + centre.right - 2 * x), 2) << centre.left << ".." << centre.right;

    Style(f, gfx::kRightText, gfx::kCentreVertical);
    Box right = Draw(x, y, Probe(f));
    EXPECT_LE(right.right, x - 1);
    EXPECT_GE(right.right, x - 1 - bearing);

    // Vertically centred: the box of `height` rows starts at y - height/2;
    // stroked text half a descender (2/7 of the capitals) lower.
    const int lower = f.font == gfx::kBitmapFont ? 0 : (height * 2 + 3) / 7 / 2;
    for (const Box& b : {left, centre, right}) {
      EXPECT_EQ(b.top, y - height / 2 + lower);
      EXPECT_EQ(b.bottom, y - height / 2 + lower + height - 1);
    }
  }
}

TEST_F(GraphicsTextTest, TopAndBottomJustificationPutTheBoxBelowAndAboveThePoint) {
  for (const FontSize& f : kAllFonts) {
    SCOPED_TRACE(f.name);
    gfx::SetTextStyle(f.font, f.size);
    const int height = gfx::TextHeight(Probe(f));
    Style(f, gfx::kLeftText, gfx::kTopText);
    Box top = Draw(100, 200, Probe(f));
    EXPECT_EQ(top.top, 200);
    EXPECT_EQ(top.bottom, 200 + height - 1);
    Style(f, gfx::kLeftText, gfx::kBottomText);
    Box bottom = Draw(100, 200, Probe(f));
    EXPECT_EQ(bottom.bottom, 199);
    EXPECT_EQ(bottom.top, 200 - height);
  }
}

TEST_F(GraphicsTextTest, SpacesCountInWidthAndInCentring) {
  for (const FontSize& f : kAllFonts) {
    SCOPED_TRACE(f.name);
    gfx::SetTextStyle(f.font, f.size);
    const int space = gfx::TextWidth(" ");
    ASSERT_GT(space, 0);
    EXPECT_EQ(gfx::TextWidth(" HH "), gfx::TextWidth("HH") + 2 * space);
    EXPECT_EQ(gfx::TextWidth("  "), 2 * space);

    Style(f, gfx::kCentreText, gfx::kCentreVertical);
    Box plain = Draw(320, 240, "HH");
    Box trailing = Draw(320, 240, "HH  ");
    // Two trailing spaces move the ink left by one space (half their width).
    EXPECT_EQ(trailing.left, plain.left - space);
    Box leading = Draw(320, 240, "  HH");
    EXPECT_EQ(leading.left, plain.left + space);

    Style(f, gfx::kRightText, gfx::kCentreVertical);
    EXPECT_EQ(Draw(320, 240, "HH ").right, Draw(320, 240, "HH").right - space);
  }
}

TEST_F(GraphicsTextTest, WidthIsTheSumOfTheCharacterWidths) {
  const std::string text = " Wave-Dist 42 \x81";
  for (const FontSize& f : kAllFonts) {
    SCOPED_TRACE(f.name);
    gfx::SetTextStyle(f.font, f.size);
    int sum = 0;
    for (char c : text) sum += gfx::TextWidth(std::string(1, c));
    EXPECT_EQ(gfx::TextWidth(text), sum);
    EXPECT_EQ(gfx::TextWidth(""), 0);
  }
}

TEST_F(GraphicsTextTest, StrokedFontSizesHaveTheirCapitalHeights) {
  struct Case {
    gfx::Font font;
    int size, caps;
  };
  const Case cases[] = {
      {gfx::kSmallFont, 0, 7},    {gfx::kSmallFont, 4, 7},      {gfx::kSmallFont, 6, 12},
      {gfx::kTriplexFont, 4, 24}, {gfx::kTriplexFont, 0, 24},   {gfx::kTriplexFont, 5, 32},
      {gfx::kTriplexFont, 7, 48}, {gfx::kSansSerifFont, 4, 24}, {gfx::kGothicFont, 4, 24},
  };
  gfx::SetTextJustify(gfx::kLeftText, gfx::kTopText);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "font " << c.font << " size " << c.size);
    gfx::SetTextStyle(c.font, c.size);
    EXPECT_EQ(gfx::TextHeight("H"), c.caps);
    for (const char* capitals : {"H", "E", "T"}) {
      Box ink = Draw(50, 50, capitals);
      EXPECT_EQ(ink.Height(), c.caps) << capitals;
    }
  }
}

TEST_F(GraphicsTextTest, SmallFontDigitsAreSixPixelsWideAtSizeZero) {
  gfx::SetTextStyle(gfx::kSmallFont, 0);
  for (char digit = '0'; digit <= '9'; ++digit) EXPECT_EQ(gfx::TextWidth(std::string(1, digit)), 6) << digit;
  EXPECT_EQ(gfx::TextWidth("12"), 12);
  // Five thirds of the design size.
  gfx::SetTextStyle(gfx::kSmallFont, 6);
  for (char digit = '0'; digit <= '9'; ++digit) EXPECT_EQ(gfx::TextWidth(std::string(1, digit)), 10) << digit;
}

TEST_F(GraphicsTextTest, DescendersHangBelowTheBaseline) {
  gfx::SetTextJustify(gfx::kLeftText, gfx::kTopText);
  for (const FontSize& f : kAllFonts) {
    if (f.font == gfx::kBitmapFont) continue;
    SCOPED_TRACE(f.name);
    gfx::SetTextStyle(f.font, f.size);
    Box capital = Draw(50, 50, "H");
    Box descender = Draw(50, 50, "g");
    EXPECT_GT(descender.bottom, capital.bottom);
    EXPECT_LE(descender.bottom - capital.bottom, capital.Height() / 2);
  }
}

TEST_F(GraphicsTextTest, BitmapCellsAreEightByEightAndSizeZeroIsSizeOne) {
  const std::string blocks = "\xDB\xDB";  // two full-block characters fill their cells
  struct Case {
    gfx::HorizontalJustify horizontal;
    gfx::VerticalJustify vertical;
    int left, top;  // expected cell corner for the point (100, 50)
  };
  const Case cases[] = {
      {gfx::kLeftText, gfx::kCentreVertical, 100, 46}, {gfx::kCentreText, gfx::kCentreVertical, 92, 46},
      {gfx::kRightText, gfx::kCentreVertical, 84, 46}, {gfx::kLeftText, gfx::kTopText, 100, 50},
      {gfx::kLeftText, gfx::kBottomText, 100, 42},
  };
  for (int size : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "size " << size << " justify " << c.horizontal << "," << c.vertical);
      gfx::SetTextStyle(gfx::kBitmapFont, size);
      gfx::SetTextJustify(c.horizontal, c.vertical);
      EXPECT_EQ(gfx::TextWidth(blocks), 16);
      EXPECT_EQ(gfx::TextHeight(blocks), 8);
      Box ink = Draw(100, 50, blocks);
      EXPECT_EQ(ink.left, c.left);
      EXPECT_EQ(ink.top, c.top);
      EXPECT_EQ(ink.Width(), 16);
      EXPECT_EQ(ink.Height(), 8);
      EXPECT_EQ(ink.count, 128);
    }
  }
  gfx::SetTextStyle(gfx::kBitmapFont, 2);
  gfx::SetTextJustify(gfx::kCentreText, gfx::kCentreVertical);
  EXPECT_EQ(gfx::TextWidth(blocks), 32);
  Box doubled = Draw(100, 50, blocks);
  EXPECT_EQ(doubled.left, 84);
  EXPECT_EQ(doubled.top, 42);
  EXPECT_EQ(doubled.count, 4 * 128);
}

// The bitmap font is looked up by code page 437: an ü has the u's shape
// lowered or not, but dots above it that the u lacks; the box drawing
// characters reach the cell edges.
TEST_F(GraphicsTextTest, BitmapFontFindsCodePage437Characters) {
  gfx::SetTextStyle(gfx::kBitmapFont, 0);
  gfx::SetTextJustify(gfx::kLeftText, gfx::kTopText);
  Box u = Draw(10, 10, "u");
  Box umlaut = Draw(10, 10, "\x81");
  ASSERT_FALSE(u.Empty());
  EXPECT_LT(umlaut.top, u.top);
  Box line = Draw(10, 10, "\xC4");  // horizontal box-drawing line
  EXPECT_EQ(line.left, 10);
  EXPECT_EQ(line.right, 17);
  EXPECT_EQ(line.Height(), 1);
  Box ss = Draw(10, 10, "\xE1");
  EXPECT_FALSE(ss.Empty());
}

// Umlauts of the stroked fonts: the base letter plus two separate dots
// above its ink, within the letter's columns.
TEST_F(GraphicsTextTest, StrokedUmlautsAreTheLetterWithTwoDotsAbove) {
  struct Case {
    const char* umlaut;
    const char* base;
  };
  const Case cases[] = {{"\x81", "u"}, {"\x94", "o"}, {"\x84", "a"}, {"\x9A", "U"}, {"\x99", "O"}, {"\x8E", "A"}};
  for (const FontSize& f : kAllFonts) {
    if (f.font == gfx::kBitmapFont) continue;
    gfx::SetTextStyle(f.font, f.size);
    gfx::SetTextJustify(gfx::kCentreText, gfx::kCentreVertical);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << f.name << " " << c.base);
      EXPECT_EQ(gfx::TextWidth(c.umlaut), gfx::TextWidth(c.base));
      Box base = Draw(300, 200, c.base);
      std::vector<uint8_t> letter = Snapshot();
      Draw(300, 200, c.umlaut);
      std::vector<uint8_t> composed = Snapshot();
      // Every pixel of the letter is there; the extra ones lie above it.
      std::vector<int> dot_columns;
      for (size_t i = 0; i < letter.size(); ++i) {
        if (letter[i] == kInk) {
          EXPECT_EQ(composed[i], kInk);
        }
        if (composed[i] == kInk && letter[i] != kInk) {
          EXPECT_LT(int(i) / gfx::kScreenWidth, base.top);
          dot_columns.push_back(int(i) % gfx::kScreenWidth);
        }
      }
      ASSERT_FALSE(dot_columns.empty());
      std::sort(dot_columns.begin(), dot_columns.end());
      dot_columns.erase(std::unique(dot_columns.begin(), dot_columns.end()), dot_columns.end());
      // Two dots: the columns fall into two runs with a gap between them.
      int runs = 1;
      for (size_t k = 1; k < dot_columns.size(); ++k)
        if (dot_columns[k] != dot_columns[k - 1] + 1) ++runs;
      EXPECT_EQ(runs, 2);
      EXPECT_GE(dot_columns.front(), base.left);
      EXPECT_LE(dot_columns.back(), base.right);
    }
  }
}

TEST_F(GraphicsTextTest, StrokedSharpSIsDrawnAsDoubleS) {
  gfx::SetTextJustify(gfx::kLeftText, gfx::kCentreVertical);
  for (const FontSize& f : kAllFonts) {
    if (f.font == gfx::kBitmapFont) continue;
    SCOPED_TRACE(f.name);
    gfx::SetTextStyle(f.font, f.size);
    EXPECT_EQ(gfx::TextWidth("\xE1"), gfx::TextWidth("ss"));
    Draw(40, 40, "gro\xE1");
    std::vector<uint8_t> sharp = Snapshot();
    Draw(40, 40, "gross");
    EXPECT_EQ(sharp, Snapshot());
  }
}

TEST_F(GraphicsTextTest, CharactersWithoutAGlyphDrawAsQuestionMarks) {
  gfx::SetTextStyle(gfx::kSmallFont, 0);
  gfx::SetTextJustify(gfx::kLeftText, gfx::kCentreVertical);
  EXPECT_EQ(gfx::TextWidth("\xB0\x01"), 2 * gfx::TextWidth("?"));
  Draw(40, 40, "\xB0");
  std::vector<uint8_t> unknown = Snapshot();
  Draw(40, 40, "?");
  EXPECT_EQ(unknown, Snapshot());
}

// Only pixels in the drawing colour are written; everything else, the
// gaps inside glyphs and cells included, keeps its colour. The current
// position stays.
TEST_F(GraphicsTextTest, TextWritesOnlyTheDrawingColourAndKeepsThePosition) {
  const gfx::Pattern stripes = {0xFF, 0x00, 0xAA, 0x55, 0xF0, 0x0F, 0xCC, 0x33};
  for (const FontSize& f : kAllFonts) {
    SCOPED_TRACE(f.name);
    test::ResetTestMachine();
    gfx::SetFillPattern(stripes, gfx::kLightBlue);
    gfx::Bar(0, 0, gfx::kScreenWidth - 1, gfx::kScreenHeight - 1);
    std::vector<uint8_t> before = Snapshot();
    gfx::SetColour(gfx::kLightRed);
    gfx::MoveTo(17, 23);
    gfx::SetTextStyle(f.font, f.size);
    gfx::SetTextJustify(gfx::kCentreText, gfx::kCentreVertical);
    gfx::OutTextXY(320, 240,
                   " \x9A"
                   "berschreiben? gro\xE1 ");
    std::vector<uint8_t> after = Snapshot();
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
      if (after[i] != before[i]) {
        ++changed;
        EXPECT_EQ(after[i], 12) << "pixel " << i;
      }
    EXPECT_GT(changed, 20);
    EXPECT_EQ(gfx::GetX(), 17);
    EXPECT_EQ(gfx::GetY(), 23);
    EXPECT_EQ(gfx::GetColour(), 12);
  }
}

TEST_F(GraphicsTextTest, TextIsClippedAtTheScreenEdges) {
  for (const FontSize& f : kAllFonts) {
    SCOPED_TRACE(f.name);
    gfx::SetTextStyle(f.font, f.size);
    gfx::SetTextJustify(gfx::kCentreText, gfx::kCentreVertical);
    // Half off every edge, and wholly off the screen.
    for (auto [x, y] : {std::pair{0, 240}, {639, 240}, {320, 0}, {320, 479}, {-5000, -5000}, {9000, 200}}) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      Box ink = Draw(x, y, "HHHH");
      if (x > -1000 && x < 1000) {
        EXPECT_FALSE(ink.Empty());
      } else {
        EXPECT_TRUE(ink.Empty());
      }
    }
  }
}

// The texts of the file dialog fit the boxes they are drawn into.
TEST_F(GraphicsTextTest, DialogTextsFitTheirBoxes) {
  gfx::SetTextStyle(gfx::kBitmapFont, 0);
  gfx::SetTextJustify(gfx::kCentreText, gfx::kCentreVertical);
  Box question = Draw(480, 310,
                      "\x9A"
                      "berschreiben?");  // in the well x 412..547
  EXPECT_GE(question.left, 412);
  EXPECT_LE(question.right, 547);

  gfx::SetTextStyle(gfx::kSmallFont, 0);
  gfx::SetTextJustify(gfx::kLeftText, gfx::kCentreVertical);
  for (auto [y, help] : {std::pair{63,
                                   " neuen Namen \x81"
                                   "ber "},
                         {73, " Tastatur eingeben "},
                         {93,
                          " l\x94"
                          "schen = Del "}}) {
    SCOPED_TRACE(help);
    Box ink = Draw(515, y, help);  // help box interior x 512..627, y 52..108
    EXPECT_LE(ink.right, 627);
    EXPECT_GE(ink.top, 52);
    EXPECT_LE(ink.bottom, 108);
  }

  gfx::SetTextStyle(gfx::kSmallFont, 6);
  gfx::SetTextJustify(gfx::kRightText, gfx::kCentreVertical);
  Box name = Draw(627, 25, "abcdefgh.sbi");  // name box interior x 512..627, y 12..38
  EXPECT_GE(name.left, 512);
  EXPECT_LE(name.right, 627);
  EXPECT_GE(name.top, 12);
  EXPECT_LE(name.bottom, 38);
}

}  // namespace
