// The values of work_record drawn over the editor screen: seventeen slider
// bars with their numbers, ten "on"/"off" indicators, the two MIDI numbers
// and the instrument number. Called while the mouse pointer is hidden.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/graphics.h"
#include "song/instrument_fields.h"

constexpr int kSliderCount = 17;
constexpr int kIndicatorCount = 10;
// The operator switches and the FM switch, ButtonId 1-9.
constexpr int kSwitchCount = 9;

// Which field of the instrument a slider moves, and how it is drawn.
struct SliderField {
  const InstrumentField* field;
  int op;  // kModulator or kCarrier; the feedback column's is kModulator
  int pixels_per_step;
  gfx::Colour bar_colour;
  gfx::Colour number_colour;
  int x;  // right edge of the slider column
  int y;  // bottom row of the slider column
};

// Indexed by SliderId (1-17); entry 0 is unused.
extern const SliderField kSliderFields[kSliderCount + 1];

// The bit a switch inverts and its indicator shows, by ButtonId and
// indicator row (1-9); entry 0 is unused. Row 5, " FM ", is the connection.
struct SwitchField {
  const InstrumentField* field;
  int op;
};
extern const SwitchField kSwitchFields[kSwitchCount + 1];

// The value slider id shows for the instrument in work_record.
uint16_t ShownSliderValue(int id);
// A number right-aligned in two characters: " 5", "42", "127".
std::string NumberText(int value);

// Redraws slider id (1-17) with value: the bar, then its number below.
void DrawSlider(int id, uint16_t value);
// Redraws indicator row (1-10) as "on" or "off".
void DrawOnOff(int row, bool on);
// Redraws the indicators, MIDI numbers and instrument number; with full
// also the seventeen sliders. Leaves centre/centre and Triplex size 5.
void ShowInstrument(bool full);
