// The eleven-byte voice of the timbre order, read into a record.

#include "tools/bank/formats/timbre_order_voice.h"

#include <cstddef>

#include "song/instrument_fields.h"

void ReadTimbreOrderVoice(const uint8_t* v, InstrumentRecord& r) {
  for (int op = 0; op < 2; ++op) {
    const uint8_t* o = v + 6 * op;
    r[size_t(kModulatorCharacter + op)] = o[0];
    r[size_t(kModulatorLevel + op)] = o[1];
    r[size_t(kModulatorAttackDecay + op)] = o[2];
    r[size_t(kModulatorSustainRelease + op)] = o[3];
    r[size_t(kModulatorWaveform + op)] = o[4];
  }
  r[kFeedbackConnection] = v[5];
}
