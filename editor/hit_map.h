// What a press means: the editor's one table of hit rectangles, tested in
// the order of the table. The rectangles are the controls' own answering
// ranges, not the boxes drawn for them: some are smaller or shifted.
#pragma once

#include <cstdint>

enum class HitAction : uint8_t {
  kSlider,    // EditSlider with the click height
  kStepUp,    // EditSlider, increase button
  kStepDown,  // EditSlider, decrease button
  kButton,    // PressButton
  kLoad,      // LoadCommand
  kSave,      // SaveCommand with "*.sbi"
  kNextInstrument,
  kPreviousInstrument,
};

struct HitRegion {
  int16_t x1, x2, y1, y2;  // inclusive
  HitAction action;
  int id;  // SliderId or ButtonId
};

// The region that holds (x, y), or nullptr when the press hits nothing.
const HitRegion* FindHitRegion(int16_t x, int16_t y);
// A slider's click height: pixels from its bottom row (the region's y2) up.
inline int ClickHeight(const HitRegion& region, int16_t y) { return region.y2 - y; }

// Runs what the press at (x, y) hits, if anything.
void DispatchPress(int16_t x, int16_t y);
