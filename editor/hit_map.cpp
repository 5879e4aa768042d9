// The editor's hit map: the table of answering rectangles and the dispatch of a press.

#include "editor/hit_map.h"

#include "editor/instrument_stepping.h"
#include "editor/load_save_commands.h"
#include "editor/parameter_display.h"
#include "editor/parameter_editing.h"

namespace {
using enum HitAction;

// No two regions overlap. The Exit button is not here: the loop tests it
// after the release.
// clang-format off
constexpr HitRegion kHitMap[] = {
    // D1. Slider columns: carrier (upper) panel, SliderId 1-8.
    { 32,  51,  17, 143, kSlider, 1}, { 84, 103,  17, 143, kSlider, 2},
    {136, 155,  17, 143, kSlider, 3}, {188, 207,  17, 143, kSlider, 4},
    {240, 259,  17, 143, kSlider, 5}, {292, 311,  17, 143, kSlider, 6},
    {344, 363,  17, 143, kSlider, 7}, {396, 415,  17, 143, kSlider, 8},
    // Modulator (lower) panel, SliderId 9-16, and Feedback (17) there only.
    { 32,  51, 197, 323, kSlider,  9}, { 84, 103, 197, 323, kSlider, 10},
    {136, 155, 197, 323, kSlider, 11}, {188, 207, 197, 323, kSlider, 12},
    {240, 259, 197, 323, kSlider, 13}, {292, 311, 197, 323, kSlider, 14},
    {344, 363, 197, 323, kSlider, 15}, {396, 415, 197, 323, kSlider, 16},
    {589, 608, 197, 323, kSlider, 17},

    // D2. Step buttons under the carrier sliders: increases, then decreases.
    { 19,  30, 150, 163, kStepUp, 1}, { 71,  82, 150, 163, kStepUp, 2},
    {123, 134, 150, 163, kStepUp, 3}, {175, 186, 150, 163, kStepUp, 4},
    {227, 238, 150, 163, kStepUp, 5}, {279, 290, 150, 163, kStepUp, 6},
    {331, 342, 150, 163, kStepUp, 7}, {383, 394, 150, 163, kStepUp, 8},
    { 53,  64, 150, 163, kStepDown, 1}, {105, 116, 150, 163, kStepDown, 2},
    {157, 168, 150, 163, kStepDown, 3}, {209, 220, 150, 163, kStepDown, 4},
    {261, 272, 150, 163, kStepDown, 5}, {313, 324, 150, 163, kStepDown, 6},
    {365, 376, 150, 163, kStepDown, 7}, {417, 428, 150, 163, kStepDown, 8},
    // Under the modulator sliders, with Feedback's.
    { 19,  30, 330, 343, kStepUp,  9}, { 71,  82, 330, 343, kStepUp, 10},
    {123, 134, 330, 343, kStepUp, 11}, {175, 186, 330, 343, kStepUp, 12},
    {227, 238, 330, 343, kStepUp, 13}, {279, 290, 330, 343, kStepUp, 14},
    {331, 342, 330, 343, kStepUp, 15}, {383, 394, 330, 343, kStepUp, 16},
    {576, 587, 330, 343, kStepUp, 17},
    { 53,  64, 330, 343, kStepDown,  9}, {105, 116, 330, 343, kStepDown, 10},
    {157, 168, 330, 343, kStepDown, 11}, {209, 220, 330, 343, kStepDown, 12},
    {261, 272, 330, 343, kStepDown, 13}, {313, 324, 330, 343, kStepDown, 14},
    {365, 376, 330, 343, kStepDown, 15}, {417, 428, 330, 343, kStepDown, 16},
    {610, 621, 330, 343, kStepDown, 17},

    // D3. The switch column: the switches, Test and the MIDI increases.
    {488, 499,  11,  22, kButton,  1}, {488, 499,  37,  48, kButton,  2},
    {488, 499,  63,  74, kButton,  3}, {488, 499,  89, 100, kButton,  4},
    {488, 499, 165, 176, kButton,  5},
    {488, 499, 191, 202, kButton,  6}, {488, 499, 217, 228, kButton,  7},
    {488, 499, 243, 254, kButton,  8}, {488, 499, 269, 280, kButton,  9},
    {488, 499, 370, 381, kButton, 10},
    {488, 499, 414, 420, kButton, 11}, {488, 499, 444, 450, kButton, 12},

    // D4. The MIDI decreases, answering from four pixels left of their boxes.
    {517, 529, 414, 420, kButton, 13}, {517, 529, 444, 450, kButton, 14},

    // D5. Load, then Save.
    {560, 638, 400, 424, kLoad, 0}, {560, 638, 364, 388, kSave, 0},

    // D6. The instrument arrows, one pixel left of their boxes' interiors.
    {575, 586, 88, 99, kNextInstrument, 0}, {609, 620, 88, 99, kPreviousInstrument, 0},
};
// clang-format on

// Every region names an id its action takes (SliderId 1-17, ButtonId
// 1-14), and a slider column is as tall as its click heights, 0-126.
constexpr bool RegionIsWellFormed(const HitRegion& r) {
  if (r.x1 > r.x2 || r.y1 > r.y2) return false;
  switch (r.action) {
    case kSlider: return r.id >= 1 && r.id <= kSliderCount && r.y2 - r.y1 == kTopClickHeight;
    case kStepUp:
    case kStepDown: return r.id >= 1 && r.id <= kSliderCount;
    case kButton: return r.id >= 1 && r.id <= kButtonCount;
    default: return r.id == 0;
  }
}
constexpr bool HitMapIsWellFormed() {
  for (const HitRegion& r : kHitMap)
    if (!RegionIsWellFormed(r)) return false;
  return true;
}
static_assert(HitMapIsWellFormed());

bool Holds(const HitRegion& r, int16_t x, int16_t y) { return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2; }

}  // namespace

const HitRegion* FindHitRegion(int16_t x, int16_t y) {
  for (const HitRegion& region : kHitMap)
    if (Holds(region, x, y)) return &region;
  return nullptr;
}

void DispatchPress(int16_t x, int16_t y) {
  const HitRegion* region = FindHitRegion(x, y);
  if (!region) return;
  switch (region->action) {
    case kSlider: EditSlider(region->id, ClickHeight(*region, y), false, false); break;
    case kStepUp: EditSlider(region->id, 0, true, false); break;
    case kStepDown: EditSlider(region->id, 0, false, true); break;
    case kButton: PressButton(region->id); break;
    case kLoad: LoadCommand(); break;
    case kSave: SaveCommand("*.sbi"); break;
    case kNextInstrument: NextInstrument(); break;
    case kPreviousInstrument: PreviousInstrument(); break;
  }
}
