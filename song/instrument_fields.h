// The bit fields of an instrument record, the one table of them: the
// editor's display and edits, the bank tool's listings and every bank
// format read the record's layout from here. A field names its byte, its
// lowest bit, its width and the sense the editor shows it in; the
// accessors below reach it in either operator, one accessor for every
// field rather than shifts and masks at each place that needs one.
// Operator fields give the modulator's byte; the carrier's is the next one.
#pragma once

#include <cstdint>

#include "song/instrument_record.h"

struct InstrumentField {
  const char* name;   // as the bank tool's register listing names it
  const char* label;  // as the editor's screen names it
  int byte;           // the modulator's byte of an operator field
  int low_bit;
  int width;
  // The editor shows the maximum less the stored value: attenuations and
  // rates whose 0 is the loudest or the slowest, and the FM switch, which
  // is on for connection 0.
  bool shown_inverted;
};

constexpr int kModulator = 0;
constexpr int kCarrier = 1;

// clang-format off
//                                              name          label        byte                      bit w  shown inverted
inline constexpr InstrumentField kMultiplierField{"multiplier", "Frequenz",  kModulatorCharacter,      0, 4, false};
inline constexpr InstrumentField kLevelField     {"level",      "Volumen",   kModulatorLevel,          0, 6, true};  // attenuation, 0 = loudest
inline constexpr InstrumentField kAttackField    {"attack",     "Attack",    kModulatorAttackDecay,    4, 4, true};
inline constexpr InstrumentField kDecayField     {"decay",      "Decay",     kModulatorAttackDecay,    0, 4, true};
inline constexpr InstrumentField kSustainField   {"sustain",    "Sustain",   kModulatorSustainRelease, 4, 4, true};  // attenuation, 0 = loudest
inline constexpr InstrumentField kReleaseField   {"release",    "Release",   kModulatorSustainRelease, 0, 4, true};
inline constexpr InstrumentField kScalingField   {"scaling",    "Scale",     kModulatorLevel,          6, 2, false};
inline constexpr InstrumentField kWaveformField  {"waveform",   "Wave-Dist", kModulatorWaveform,       0, 2, false};
inline constexpr InstrumentField kTremoloField   {"tremolo",    "Tremolo",   kModulatorCharacter,      7, 1, false};
inline constexpr InstrumentField kVibratoField   {"vibrato",    "Vibrato",   kModulatorCharacter,      6, 1, false};
inline constexpr InstrumentField kSustainingField{"sustaining", "Sustain",   kModulatorCharacter,      5, 1, false};
inline constexpr InstrumentField kKeytimeField   {"keytime",    "Keytime",   kModulatorCharacter,      4, 1, false};
// The two fields of the whole voice, in byte 10.
inline constexpr InstrumentField kFeedbackField  {"feedback",   "Feedback",  kFeedbackConnection,      1, 3, false};
// 0 = FM (the modulator modulates the carrier), 1 = additive.
inline constexpr InstrumentField kConnectionField{"connection", "FM",        kFeedbackConnection,      0, 1, true};
// clang-format on

// An operator's values in the order the editor's columns show them, left
// to right, and its switches top to bottom.
inline constexpr const InstrumentField* kOperatorFields[] = {
    &kMultiplierField, &kLevelField,   &kAttackField,  &kDecayField,
    &kSustainField,    &kReleaseField, &kScalingField, &kWaveformField,
};
inline constexpr const InstrumentField* kOperatorSwitches[] = {
    &kTremoloField,
    &kVibratoField,
    &kSustainingField,
    &kKeytimeField,
};

// Bytes 0-10 are the chip's registers, as the driver writes them.
constexpr int kRegisterByteCount = kFeedbackConnection + 1;

// The largest value of field, and its bits within its byte.
constexpr uint8_t FieldMaximum(const InstrumentField& field) { return uint8_t((1u << field.width) - 1); }
constexpr uint8_t FieldMask(const InstrumentField& field) { return uint8_t(FieldMaximum(field) << field.low_bit); }
// The record byte that holds field for op (kModulator or kCarrier).
constexpr int RecordByte(const InstrumentField& field, int op) { return field.byte + op; }

// field as byte holds it, and byte with it replaced by value (cut to the
// field's width); every other bit is kept.
constexpr uint8_t ValueInByte(uint8_t byte, const InstrumentField& field) {
  return BitField(byte, field.low_bit, field.width);
}
constexpr uint8_t WithValueInByte(uint8_t byte, const InstrumentField& field, uint8_t value) {
  return WithBitField(byte, field.low_bit, field.width, value);
}

// The value of an operator field of op.
constexpr uint8_t OperatorValue(const uint8_t* record, const InstrumentField& field, int op) {
  return ValueInByte(record[RecordByte(field, op)], field);
}
// record with that field of op replaced by value.
constexpr InstrumentRecord WithOperatorValue(InstrumentRecord record, const InstrumentField& field, int op,
                                             uint8_t value) {
  uint8_t& byte = record[size_t(RecordByte(field, op))];
  byte = WithValueInByte(byte, field, value);
  return record;
}
// The same for the fields of the whole voice (feedback, connection).
constexpr uint8_t FieldValue(const uint8_t* record, const InstrumentField& field) {
  return OperatorValue(record, field, kModulator);
}
constexpr InstrumentRecord WithFieldValue(const InstrumentRecord& record, const InstrumentField& field, uint8_t value) {
  return WithOperatorValue(record, field, kModulator, value);
}

// The value the editor shows for a stored one.
constexpr uint8_t ShownValue(const InstrumentField& field, uint8_t stored) {
  return field.shown_inverted ? uint8_t(FieldMaximum(field) - stored) : stored;
}

// The bits of a record that the fields above interpret, both operators'.
constexpr InstrumentRecord InterpretedBits() {
  InstrumentRecord bits{};
  for (int op : {kModulator, kCarrier}) {
    for (const InstrumentField* field : kOperatorFields) bits[size_t(RecordByte(*field, op))] |= FieldMask(*field);
    for (const InstrumentField* field : kOperatorSwitches) bits[size_t(RecordByte(*field, op))] |= FieldMask(*field);
  }
  bits[kFeedbackConnection] |= FieldMask(kFeedbackField) | FieldMask(kConnectionField);
  return bits;
}
