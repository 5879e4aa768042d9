// The values of work_record drawn over the editor screen: bars, numbers and indicators.

#include "editor/parameter_display.h"

#include <algorithm>
#include <cassert>

#include "editor/drawing_kit.h"
#include "editor/editor_state.h"
#include "platform/graphics/graphics.h"
#include "song/instrument_record.h"

namespace {
using enum gfx::Colour;

constexpr int kIndicatorX = 525;
// Indicator y by row (1-10), the centre of each switch row.
constexpr int kIndicatorY[kIndicatorCount + 1] = {0, 16, 42, 68, 94, 170, 196, 222, 248, 274, 375};

// The order in which a full redraw draws the sliders.
constexpr int kFullRedrawOrder[kSliderCount] = {9, 1, 10, 15, 2, 7, 11, 12, 3, 4, 13, 14, 5, 6, 16, 8, 17};

void CentreText() { gfx::SetTextJustify(gfx::kCentreText, gfx::kCentreVertical); }

uint8_t StoredValue(const InstrumentField& field, int op) {
  return ValueInByte(InstrumentByte(RecordByte(field, op)), field);
}

bool SwitchShownOn(int row) {
  const SwitchField& target = kSwitchFields[row];
  return ShownValue(*target.field, StoredValue(*target.field, target.op)) != 0;
}

// The indicators of the switches: the modulator's from the bottom up, then
// the carrier's, then FM.
constexpr int kSwitchRedrawOrder[kSwitchCount] = {9, 8, 7, 6, 4, 3, 2, 1, 5};
}  // namespace

// clang-format off
const SliderField kSliderFields[kSliderCount + 1] = {
    {},
    //  field              op         step bar            number         x    y
    {&kMultiplierField, kCarrier,     8, kYellow,       kYellow,       52, 143},  // Frequenz
    {&kLevelField,      kCarrier,     2, kLightRed,     kLightRed,    104, 143},  // Volumen
    {&kAttackField,     kCarrier,     8, kLightGreen,   kLightGreen,  156, 143},  // Attack
    {&kDecayField,      kCarrier,     8, kLightGreen,   kLightGreen,  208, 143},  // Decay
    {&kSustainField,    kCarrier,     8, kLightGreen,   kLightGreen,  260, 143},  // Sustain
    {&kReleaseField,    kCarrier,     8, kLightGreen,   kLightGreen,  312, 143},  // Release
    {&kScalingField,    kCarrier,    42, kRed,          kLightRed,    364, 143},  // Scale
    {&kWaveformField,   kCarrier,    42, kLightMagenta, kLightMagenta, 416, 143}, // Wave-Dist
    {&kMultiplierField, kModulator,   8, kYellow,       kYellow,       52, 323},
    {&kLevelField,      kModulator,   2, kLightRed,     kLightRed,    104, 323},
    {&kAttackField,     kModulator,   8, kLightGreen,   kLightGreen,  156, 323},
    {&kDecayField,      kModulator,   8, kLightGreen,   kLightGreen,  208, 323},
    {&kSustainField,    kModulator,   8, kLightGreen,   kLightGreen,  260, 323},
    {&kReleaseField,    kModulator,   8, kLightGreen,   kLightGreen,  312, 323},
    {&kScalingField,    kModulator,  42, kRed,          kLightRed,    364, 323},
    {&kWaveformField,   kModulator,  42, kLightMagenta, kLightMagenta, 416, 323},
    {&kFeedbackField,   kModulator,  18, kLightBlue,    kLightCyan,   609, 323},  // Feedback
};

const SwitchField kSwitchFields[kSwitchCount + 1] = {
    {},
    {&kTremoloField,    kCarrier},
    {&kVibratoField,    kCarrier},
    {&kSustainingField, kCarrier},
    {&kKeytimeField,    kCarrier},
    {&kConnectionField, kModulator},  // FM
    {&kTremoloField,    kModulator},
    {&kVibratoField,    kModulator},
    {&kSustainingField, kModulator},
    {&kKeytimeField,    kModulator},
};
// clang-format on

uint16_t ShownSliderValue(int id) {
  const SliderField& slider = kSliderFields[id];
  return ShownValue(*slider.field, StoredValue(*slider.field, slider.op));
}

std::string NumberText(int value) {
  std::string digits = std::to_string(value);
  return digits.size() < 2 ? " " + digits : digits;
}

// The column y - 126..y is cleared, then the bar is filled with the stripe
// pattern; y is odd, so the bar shows value * step / 2 coloured rows.
void DrawSlider(int id, uint16_t value) {
  const SliderField& field = kSliderFields[id];
  const int x = field.x;
  const int y = field.y;
  std::string text = NumberText(value);
  gfx::SetFillSolid(kBlack);
  gfx::Bar(x - 21, y - 126, x, y);
  gfx::Bar(x - 19, y + 10, x - 2, y + 18);
  gfx::SetFillPattern(stripe_pattern, field.bar_colour);
  // A value past the field's maximum would reach out of the column.
  int bar_pixels = std::min(field.pixels_per_step * value, 126);
  gfx::Bar(x - 21, y - bar_pixels, x, y);
  gfx::SetColour(field.number_colour);
  gfx::SetTextStyle(gfx::kSmallFont, 0);
  CentreText();
  gfx::OutTextXY(x - 10, y + 12, text);
}

void DrawOnOff(int row, bool on) {
  const int y = kIndicatorY[row];
  gfx::SetFillSolid(kBlack);
  gfx::Bar(517, y - 4, 535, y + 5);
  gfx::SetTextStyle(gfx::kSmallFont, 0);
  CentreText();
  if (on) {
    gfx::SetColour(kLightRed);
    gfx::OutTextXY(kIndicatorX, y - 2, "on");
  } else {
    gfx::SetColour(kLightCyan);
    gfx::OutTextXY(kIndicatorX, y - 2, "off");
  }
}

void ShowInstrument(bool full) {
  if (full) {
    for (int id : kFullRedrawOrder) DrawSlider(id, ShownSliderValue(id));
  }
  for (int row : kSwitchRedrawOrder) DrawOnOff(row, SwitchShownOn(row));
  DrawOnOff(10, TestIsOn());

  gfx::SetColour(kYellow);
  gfx::SetTextStyle(gfx::kSmallFont, 0);
  gfx::SetFillSolid(kBlack);
  gfx::Bar(501, 413, 519, 421);
  gfx::Bar(501, 443, 519, 451);
  CentreText();
  gfx::OutTextXY(510, 415, NumberText(InstrumentByte(kMidiInstrumentNumber)));
  gfx::OutTextXY(510, 445, NumberText(InstrumentByte(kMidiNoteNumber)));

  gfx::Bar(573, 14, 626, 66);
  gfx::SetColour(kYellow);
  gfx::SetTextStyle(gfx::kTriplexFont, 5);
  CentreText();
  assert(instrument_number == current_instrument + 1);
  gfx::OutTextXY(600, 35, NumberText(instrument_number));
}
