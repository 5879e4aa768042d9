// The hit map: each control answers exactly in its own rectangle, written
// here from the column formulas of the screen layout, corner by corner and
// one pixel beyond each side.
#include "editor/hit_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor_loop.h"
#include "editor/file_dialog.h"
#include "tests/dialog_script.h"

namespace {
using enum HitAction;

std::vector<HitRegion> ExpectedRegions() {
  std::vector<HitRegion> r;
  for (int k = 0; k < 8; ++k) {
    const int16_t left = int16_t(32 + 52 * k);
    r.push_back({left, int16_t(left + 19), 17, 143, kSlider, 1 + k});
    r.push_back({left, int16_t(left + 19), 197, 323, kSlider, 9 + k});
    const int16_t up = int16_t(19 + 52 * k), down = int16_t(53 + 52 * k);
    r.push_back({up, int16_t(up + 11), 150, 163, kStepUp, 1 + k});
    r.push_back({down, int16_t(down + 11), 150, 163, kStepDown, 1 + k});
    r.push_back({up, int16_t(up + 11), 330, 343, kStepUp, 9 + k});
    r.push_back({down, int16_t(down + 11), 330, 343, kStepDown, 9 + k});
  }
  r.push_back({589, 608, 197, 323, kSlider, 17});
  r.push_back({576, 587, 330, 343, kStepUp, 17});
  r.push_back({610, 621, 330, 343, kStepDown, 17});
  const int16_t switch_tops[] = {11, 37, 63, 89, 165, 191, 217, 243, 269, 370};
  for (int b = 0; b < 10; ++b) r.push_back({488, 499, switch_tops[b], int16_t(switch_tops[b] + 11), kButton, b + 1});
  r.push_back({488, 499, 414, 420, kButton, 11});
  r.push_back({488, 499, 444, 450, kButton, 12});
  r.push_back({517, 529, 414, 420, kButton, 13});
  r.push_back({517, 529, 444, 450, kButton, 14});
  r.push_back({560, 638, 400, 424, kLoad, 0});
  r.push_back({560, 638, 364, 388, kSave, 0});
  r.push_back({575, 586, 88, 99, kNextInstrument, 0});
  r.push_back({609, 620, 88, 99, kPreviousInstrument, 0});
  return r;
}

::testing::AssertionResult Hits(int x, int y, const HitRegion* expected) {
  const HitRegion* got = FindHitRegion(int16_t(x), int16_t(y));
  if (!expected && !got) return ::testing::AssertionSuccess();
  if (expected && got && got->action == expected->action && got->id == expected->id)
    return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << "(" << x << ", " << y << ") hits ";
  if (got)
    failure << "action " << int(got->action) << " id " << got->id;
  else
    failure << "nothing";
  return failure;
}

TEST(EditorHitMapTest, EachRegionAnswersToItsCornersAndNotOnePixelBeyond) {
  for (const HitRegion& r : ExpectedRegions()) {
    for (int x : {r.x1, r.x2})
      for (int y : {r.y1, r.y2}) EXPECT_TRUE(Hits(x, y, &r));
    const int cx = (r.x1 + r.x2) / 2, cy = (r.y1 + r.y2) / 2;
    EXPECT_TRUE(Hits(r.x1 - 1, cy, nullptr));
    EXPECT_TRUE(Hits(r.x2 + 1, cy, nullptr));
    EXPECT_TRUE(Hits(cx, r.y1 - 1, nullptr));
    EXPECT_TRUE(Hits(cx, r.y2 + 1, nullptr));
  }
}

TEST(EditorHitMapTest, PlacesThatLookLikeControlsButAreNot) {
  const struct {
    int x, y;
    const char* what;
  } misses[] = {
      {31, 80, "the left edge pixel of the first slider's bar"},
      {52, 80, "its right edge pixel"},
      {600, 80, "Feedback's column in the carrier panel"},
      {580, 156, "Feedback's increase in the carrier row"},
      {615, 156, "Feedback's decrease in the carrier row"},
      {493, 412, "the top rows of the midi-instr increase box"},
      {493, 423, "its bottom row"},
      {530, 417, "the right part of the midi-instr decrease box"},
      {588, 93, "the upward arrow box's right interior column"},
      {599, 466, "Exit, which the loop tests after the release"},
      {200, 440, "the piano, which the loop tests itself"},
  };
  for (const auto& m : misses) EXPECT_TRUE(Hits(m.x, m.y, nullptr)) << m.what;
}

TEST(EditorHitMapTest, ClickHeightCountsFromTheBottomPixel) {
  const struct {
    int x, y, id, height;
  } cases[] = {{40, 17, 1, 126}, {40, 143, 1, 0}, {40, 197, 9, 126}, {40, 323, 9, 0}, {600, 260, 17, 63}};
  for (const auto& c : cases) {
    const HitRegion* r = FindHitRegion(int16_t(c.x), int16_t(c.y));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, c.id);
    EXPECT_EQ(ClickHeight(*r, int16_t(c.y)), c.height) << c.x << ", " << c.y;
  }
}

// The tests' and benches' named script places press what they are named
// for: the dialogs' buttons, and the editor's Save, Load and Exit.
TEST(EditorHitMapTest, TheScriptsNamedPlacesLieOnTheirButtons) {
  const auto place = [](const std::string& line, const char* verb) {
    int x = -1, y = -1;
    char rest = 0;
    const std::string format = std::string(verb) + " %d %d%c";
    EXPECT_EQ(std::sscanf(line.c_str(), format.c_str(), &x, &y, &rest), 3) << line;
    EXPECT_EQ(rest, '\n') << line;
    return std::pair{int16_t(x), int16_t(y)};
  };
  struct {
    const std::string& line;
    const char* verb;
    ScreenBox box;
  } const kOnBoxes[] = {
      {kClickCancel, "click", kCancelButton}, {kPressCancel, "press", kCancelButton},
      {kMoveToCancel, "move", kCancelButton}, {kClickLower, "click", kLowerButton},
      {kPressLower, "press", kLowerButton},   {kMoveToLower, "move", kLowerButton},
      {kClickOk, "click", kLowerButton},      {kClickExit, "click", kExitButton},
  };
  for (const auto& c : kOnBoxes) {
    const auto [x, y] = place(c.line, c.verb);
    EXPECT_TRUE(c.box.Holds(x, y)) << c.line;
  }
  for (const auto& [line, action] : {std::pair{kClickSave, kSave}, std::pair{kClickLoad, kLoad}}) {
    const auto [x, y] = place(line, "click");
    const HitRegion* region = FindHitRegion(x, y);
    ASSERT_NE(region, nullptr) << line;
    EXPECT_EQ(region->action, action) << line;
  }
}

}  // namespace
