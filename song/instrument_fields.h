// The bit fields of an instrument record by name, for code that reads or
// shows whole records (the bank tool's listing). Operator fields give the
// modulator's byte; the carrier's is the next one.
#pragma once

#include <cstdint>

#include "song/instrument_record.h"

struct InstrumentField {
  const char* name;
  int byte;
  int low_bit;
  int width;
};

constexpr int kModulator = 0;
constexpr int kCarrier = 1;

// clang-format off
constexpr InstrumentField kOperatorFields[] = {
    {"multiplier", kModulatorCharacter,      0, 4},
    {"level",      kModulatorLevel,          0, 6},  // attenuation, 0 = loudest
    {"attack",     kModulatorAttackDecay,    4, 4},
    {"decay",      kModulatorAttackDecay,    0, 4},
    {"sustain",    kModulatorSustainRelease, 4, 4},  // attenuation, 0 = loudest
    {"release",    kModulatorSustainRelease, 0, 4},
    {"scaling",    kModulatorLevel,          6, 2},
    {"waveform",   kModulatorWaveform,       0, 2},
};
constexpr InstrumentField kOperatorSwitches[] = {
    {"tremolo",    kModulatorCharacter,      7, 1},
    {"vibrato",    kModulatorCharacter,      6, 1},
    {"sustaining", kModulatorCharacter,      5, 1},
    {"keytime",    kModulatorCharacter,      4, 1},
};
constexpr InstrumentField kFeedbackField{"feedback", kFeedbackConnection, 1, 3};
// 0 = FM (the modulator modulates the carrier), 1 = additive.
constexpr InstrumentField kConnectionField{"connection", kFeedbackConnection, 0, 1};
// clang-format on

// The value of an operator field of op (kModulator or kCarrier).
inline uint8_t OperatorValue(const uint8_t* record, const InstrumentField& field, int op) {
  return BitField(record[field.byte + op], field.low_bit, field.width);
}
inline uint8_t FieldValue(const uint8_t* record, const InstrumentField& field) {
  return BitField(record[field.byte], field.low_bit, field.width);
}
