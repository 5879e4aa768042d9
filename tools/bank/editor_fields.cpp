// An instrument record as the editor's screen shows it.

#include "tools/bank/editor_fields.h"

#include "song/instrument_fields.h"

namespace {

// A slider of the editor: the register field it moves and whether it
// shows the field upside down (maximum less the stored value).
struct EditorSlider {
  const char* name;
  const InstrumentField& field;
  bool inverted;
};

// In the order the screen shows them, left to right.
const EditorSlider kSliders[] = {
    {"Frequenz", kOperatorFields[0], false}, {"Volumen", kOperatorFields[1], true},
    {"Attack", kOperatorFields[2], true},    {"Decay", kOperatorFields[3], true},
    {"Sustain", kOperatorFields[4], true},   {"Release", kOperatorFields[5], true},
    {"Scale", kOperatorFields[6], false},    {"Wave-Dist", kOperatorFields[7], false},
};

// The switches top to bottom: tremolo, vibrato, sustaining, keytime.
const char* const kSwitchNames[] = {"Tremolo", "Vibrato", "Sustain", "Keytime"};

int SliderValue(const uint8_t* record, const EditorSlider& slider, int op) {
  const int stored = OperatorValue(record, slider.field, op);
  return slider.inverted ? (1 << slider.field.width) - 1 - stored : stored;
}

bool SwitchOn(const uint8_t* record, int index, int op) { return OperatorValue(record, kOperatorSwitches[index], op); }

std::string OperatorText(const uint8_t* record, int op) {
  std::string text;
  for (const EditorSlider& slider : kSliders)
    text += std::string(" ") + slider.name + " " + std::to_string(SliderValue(record, slider, op));
  for (int s = 0; s < 4; ++s) text += std::string(" ") + kSwitchNames[s] + (SwitchOn(record, s, op) ? " on" : " off");
  return text;
}

std::string OperatorJson(const uint8_t* record, int op) {
  std::string text = "{";
  for (const EditorSlider& slider : kSliders)
    text += std::string("\"") + slider.name + "\": " + std::to_string(SliderValue(record, slider, op)) + ", ";
  text += "\"switches\": {";
  for (int s = 0; s < 4; ++s)
    text += std::string(s ? ", " : "") + "\"" + kSwitchNames[s] + "\": " + (SwitchOn(record, s, op) ? "true" : "false");
  return text + "}}";
}

// The FM switch is on for the chip's connection 0.
bool FmOn(const uint8_t* record) { return FieldValue(record, kConnectionField) == 0; }

}  // namespace

std::string EditorFieldsText(const uint8_t* r) {
  return "  Carrier:  " + OperatorText(r, kCarrier) + "\n" + "  Modulator:" + OperatorText(r, kModulator) + "\n" +
         "  FM " + (FmOn(r) ? "on" : "off") + " Feedback " + std::to_string(FieldValue(r, kFeedbackField)) +
         " midi-instr " + std::to_string(r[kMidiInstrumentNumber]) + " midi-note " +
         std::to_string(r[kMidiNoteNumber]) + "\n";
}

std::string EditorFieldsJson(const uint8_t* r) {
  return "\"carrier\": " + OperatorJson(r, kCarrier) + ", \"modulator\": " + OperatorJson(r, kModulator) +
         ", \"FM\": " + (FmOn(r) ? "true" : "false") +
         ", \"Feedback\": " + std::to_string(FieldValue(r, kFeedbackField)) +
         ", \"midi-instr\": " + std::to_string(r[kMidiInstrumentNumber]) +
         ", \"midi-note\": " + std::to_string(r[kMidiNoteNumber]);
}
