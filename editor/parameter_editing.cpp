// Edits of work_record by the sliders, step buttons and switches, each to its own bits.

#include "editor/parameter_editing.h"

#include <cassert>

#include "editor/editor_state.h"
#include "editor/mouse_services.h"
#include "editor/parameter_display.h"
#include "song/instrument_record.h"

namespace {

constexpr uint16_t kLeftButtonAlone = 1;
constexpr uint8_t kHighestMidiNumber = 127;
// The coarse increase wraps with this period, so that 110-127 give 0-17.
constexpr int kCoarseMidiPeriod = 120;

bool IsSliderId(int id) { return id >= 1 && id <= kSliderCount; }

int Mask(const SliderField& slider) { return FieldMaximum(*slider.field); }

// The stored value that a click at click_height selects: the value whose
// bar top lies nearest, half-way taking the higher one.
int ValueUnderClick(const SliderField& slider, int click_height) {
  const int step = kTopClickHeight / Mask(slider);
  int h = click_height + step / 2;
  if (h > kTopClickHeight) h = kTopClickHeight;
  int value = h / step;
  return slider.field->shown_inverted ? Mask(slider) - value : value;
}

// One step of the stored value; the shown value rises with step_up and
// falls with step_down, stopping at both ends.
int SteppedValue(const SliderField& slider, int stored, bool step_up) {
  const bool raise_stored = step_up != slider.field->shown_inverted;
  if (raise_stored) return stored == Mask(slider) ? stored : stored + 1;
  return stored == 0 ? stored : stored - 1;
}

// The MIDI byte of a spin button: 11 and 13 the instrument, 12 and 14 the note.
int MidiByte(int button_id) { return button_id % 2 == 1 ? kMidiInstrumentNumber : kMidiNoteNumber; }

int MidiStep() {
  uint16_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
  MouseRead(buttons, x, y);
  return buttons == kLeftButtonAlone ? 1 : 10;
}

}  // namespace

uint8_t MidiIncreased(uint8_t v, int step) {
  assert(step == 1 || step == 10);
  if (step == 1) return v >= kHighestMidiNumber ? 0 : uint8_t(v + 1);
  // v + 10 up to 117 as it is; 110-127 give 0-17, and bytes above the
  // MIDI range (songs are loaded unchecked) land in 0-119 the same way.
  return uint8_t((v + 10) % kCoarseMidiPeriod);
}

uint8_t MidiDecreased(uint8_t v, int step) {
  assert(step == 1 || step == 10);
  if (step == 1) return v > 0 ? uint8_t(v - 1) : kHighestMidiNumber;
  return v > 9 ? uint8_t(v - 10) : kHighestMidiNumber;
}

void SetField(int slider_id, int click_height, bool step_up, bool step_down) {
  if (!IsSliderId(slider_id)) return;
  // One control at a time: a step button, or the column at a height on it.
  assert(!(step_up && step_down));
  assert(step_up || step_down || (click_height >= 0 && click_height <= kTopClickHeight));
  const SliderField& slider = kSliderFields[slider_id];
  const int n = RecordByte(*slider.field, slider.op);
  const uint8_t byte = InstrumentByte(n);
  int value = ValueInByte(byte, *slider.field);
  if (step_up || step_down)
    value = SteppedValue(slider, value, step_up);
  else
    value = ValueUnderClick(slider, click_height);
  assert(value >= 0 && value <= Mask(slider));
  SetInstrumentByte(n, WithValueInByte(byte, *slider.field, uint8_t(value)));
}

void EditSlider(int slider_id, int click_height, bool step_up, bool step_down) {
  if (!IsSliderId(slider_id)) return;
  SetField(slider_id, click_height, step_up, step_down);
  DrawSlider(slider_id, ShownSliderValue(slider_id));
}

void PressButton(int button_id) {
  if (button_id >= 1 && button_id <= kSwitchCount) {
    const SwitchField& target = kSwitchFields[button_id];
    const int n = RecordByte(*target.field, target.op);
    SetInstrumentByte(n, uint8_t(InstrumentByte(n) ^ FieldMask(*target.field)));
  } else if (button_id == kTestButton) {
    test_enabled = uint8_t(~test_enabled);
  } else if (button_id >= kFirstMidiButton && button_id <= kButtonCount) {
    const int step = MidiStep();
    const int byte = MidiByte(button_id);
    const bool increase = button_id <= 12;
    const uint8_t v = InstrumentByte(byte);
    SetInstrumentByte(byte, increase ? MidiIncreased(v, step) : MidiDecreased(v, step));
  }
}
