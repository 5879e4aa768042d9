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

// The bit each switch inverts, by ButtonId 1-9.
struct SwitchBit {
  int byte;
  int bit;
};
constexpr SwitchBit kSwitchBits[10] = {
    {},
    {kCarrierCharacter, 7},
    {kCarrierCharacter, 6},
    {kCarrierCharacter, 5},
    {kCarrierCharacter, 4},
    {kFeedbackConnection, 0},  // FM: the connection bit
    {kModulatorCharacter, 7},
    {kModulatorCharacter, 6},
    {kModulatorCharacter, 5},
    {kModulatorCharacter, 4},
};

bool IsSliderId(int id) { return id >= 1 && id <= kSliderCount; }

int Mask(const SliderField& field) { return (1 << field.bit_count) - 1; }

// The stored value that a click at click_height selects: the value whose
// bar top lies nearest, half-way taking the higher one.
int ValueUnderClick(const SliderField& field, int click_height) {
  const int step = kTopClickHeight / Mask(field);
  int h = click_height + step / 2;
  if (h > kTopClickHeight) h = kTopClickHeight;
  int value = h / step;
  return field.inverted ? Mask(field) - value : value;
}

// One step of the stored value; the shown value rises with step_up and
// falls with step_down, stopping at both ends.
int SteppedValue(const SliderField& field, int stored, bool step_up) {
  const bool raise_stored = step_up != field.inverted;
  if (raise_stored) return stored == Mask(field) ? stored : stored + 1;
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
  const SliderField& field = kSliderFields[slider_id];
  const uint8_t byte = InstrumentByte(field.byte);
  int value = BitField(byte, field.low_bit, field.bit_count);
  if (step_up || step_down)
    value = SteppedValue(field, value, step_up);
  else
    value = ValueUnderClick(field, click_height);
  assert(value >= 0 && value <= Mask(field));
  SetInstrumentByte(field.byte, WithBitField(byte, field.low_bit, field.bit_count, uint8_t(value)));
}

void EditSlider(int slider_id, int click_height, bool step_up, bool step_down) {
  if (!IsSliderId(slider_id)) return;
  SetField(slider_id, click_height, step_up, step_down);
  DrawSlider(slider_id, ShownSliderValue(slider_id));
}

void PressButton(int button_id) {
  if (button_id >= 1 && button_id <= 9) {
    const SwitchBit& target = kSwitchBits[button_id];
    SetInstrumentByte(target.byte, uint8_t(InstrumentByte(target.byte) ^ (1u << target.bit)));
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
