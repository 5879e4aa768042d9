// An instrument record as the editor's screen shows it.

#include "tools/bank/editor_fields.h"

#include "song/instrument_fields.h"

namespace {

int SliderValue(const uint8_t* record, const InstrumentField& field, int op) {
  return ShownValue(field, OperatorValue(record, field, op));
}

bool SwitchOn(const uint8_t* record, const InstrumentField& field, int op) {
  return ShownValue(field, OperatorValue(record, field, op)) != 0;
}

std::string OperatorText(const uint8_t* record, int op) {
  std::string text;
  for (const InstrumentField* field : kOperatorFields)
    text += std::string(" ") + field->label + " " + std::to_string(SliderValue(record, *field, op));
  for (const InstrumentField* field : kOperatorSwitches)
    text += std::string(" ") + field->label + (SwitchOn(record, *field, op) ? " on" : " off");
  return text;
}

std::string OperatorJson(const uint8_t* record, int op) {
  std::string text = "{";
  for (const InstrumentField* field : kOperatorFields)
    text += std::string("\"") + field->label + "\": " + std::to_string(SliderValue(record, *field, op)) + ", ";
  text += "\"switches\": {";
  const char* separator = "";
  for (const InstrumentField* field : kOperatorSwitches) {
    text += std::string(separator) + "\"" + field->label + "\": " + (SwitchOn(record, *field, op) ? "true" : "false");
    separator = ", ";
  }
  return text + "}}";
}

bool FmOn(const uint8_t* record) { return SwitchOn(record, kConnectionField, kModulator); }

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
