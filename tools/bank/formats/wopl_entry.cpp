// One instrument entry of OPL3 Bank Editor's formats, read and written.

#include "tools/bank/formats/wopl_entry.h"

#include <algorithm>

#include "song/instrument_fields.h"
#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/second_voice.h"
#include "tools/bank/formats/short_names.h"
#include "tools/bank/formats/write_losses.h"

namespace {

constexpr size_t kNameSize = 32;
// Instrument fields.
constexpr size_t kNoteOffset1 = 32;
constexpr size_t kNoteOffset2 = 34;
constexpr size_t kVelocityOffset = 36;
constexpr size_t kDetune = 37;
constexpr size_t kPercussionKey = 38;
constexpr size_t kFeedback1 = 40;
constexpr size_t kFeedback2 = 41;
constexpr size_t kOperators = 42;
constexpr size_t kOperatorSize = 5;
constexpr size_t kDelayOn = 62;
constexpr size_t kDelayOff = 64;
// The operators in file order: the first voice's carrier and modulator,
// then the second voice's.
constexpr int kFirstCarrier = 0;
constexpr int kFirstModulator = 1;
constexpr int kSecondCarrier = 2;
constexpr int kSecondModulator = 3;

constexpr uint8_t kFourOperators = 0x01;
constexpr uint8_t kTwoVoices = 0x02;
constexpr uint8_t kRhythmMask = 0x38;

// The four register bytes of an operator (20h, 40h, 60h, 80h) and its
// waveform (E0h) at the record's places for op (0 modulator, 1 carrier).
void ReadOperator(const uint8_t* o, int op, InstrumentRecord& r) {
  r[size_t(kModulatorCharacter + op)] = o[0];
  r[size_t(kModulatorLevel + op)] = o[1];
  r[size_t(kModulatorAttackDecay + op)] = o[2];
  r[size_t(kModulatorSustainRelease + op)] = o[3];
  r[size_t(kModulatorWaveform + op)] = o[4];
}

void WriteOperator(const InstrumentRecord& r, int op, uint8_t* o) {
  o[0] = r[size_t(kModulatorCharacter + op)];
  o[1] = r[size_t(kModulatorLevel + op)];
  o[2] = r[size_t(kModulatorAttackDecay + op)];
  o[3] = r[size_t(kModulatorSustainRelease + op)];
  o[4] = r[size_t(kModulatorWaveform + op)];
}

}  // namespace

void ReadWoplEntry(const uint8_t* e, bool with_delays, BankInstrument& instrument) {
  instrument.name = bank_bytes::ReadName(e, kNameSize);
  InstrumentRecord& r = instrument.record;
  ReadOperator(e + kOperators + kFirstModulator * kOperatorSize, kModulator, r);
  ReadOperator(e + kOperators + kFirstCarrier * kOperatorSize, kCarrier, r);
  r[kFeedbackConnection] = e[kFeedback1];
  r[kPercussionNoteByte] = e[kPercussionKey];
  std::vector<std::string>& beyond = instrument.beyond_record;
  const int16_t offset = bank_bytes::SignedBe16(e + kNoteOffset1);
  if (offset >= -128 && offset <= 127)
    r[kTransposeByte] = uint8_t(int8_t(offset));
  else
    beyond.push_back("note offset " + std::to_string(offset) + " (more than byte 12 holds)");
  const uint8_t flags = e[kWoplFlags];
  instrument.empty = flags & kWoplBlank;
  // Operators 3-4 are kept whether they sound or not, so that a bank
  // writes again as it was.
  SecondVoice& second = instrument.second;
  ReadOperator(e + kOperators + kSecondModulator * kOperatorSize, kModulator, second.record);
  ReadOperator(e + kOperators + kSecondCarrier * kOperatorSize, kCarrier, second.record);
  second.record[kFeedbackConnection] = e[kFeedback2];
  second.record[kTransposeByte] =
      uint8_t(int8_t(std::clamp<int16_t>(bank_bytes::SignedBe16(e + kNoteOffset2), -128, 127)));
  second.fine_tune = int8_t(e[kDetune]);
  second.sounds = flags & (kFourOperators | kTwoVoices);
  second.four_operator = flags & kFourOperators;
  instrument.velocity_offset = int8_t(e[kVelocityOffset]);
  if (flags & kRhythmMask) beyond.push_back("rhythm-mode drum " + std::to_string((flags & kRhythmMask) >> 3));
  // Versions 1 and 2 have no mark for a blank entry: a silent one of no
  // name is one.
  instrument.empty = instrument.empty || SilentAndUnnamed(instrument);
  if (with_delays) {
    const uint16_t on = bank_bytes::Be16(e + kDelayOn), off = bank_bytes::Be16(e + kDelayOff);
    if (on || off)
      beyond.push_back("sounding delays " + std::to_string(on) + " ms key on, " + std::to_string(off) + " ms key off");
  }
}

void WriteWoplEntry(const BankInstrument& instrument, size_t index, uint8_t* e, std::vector<std::string>& lost) {
  auto put_be16 = [](uint8_t* at, int value) {
    at[0] = uint8_t(uint16_t(value) >> 8);
    at[1] = uint8_t(value);
  };
  const std::string name = CutName(instrument.name, kNameSize);
  std::copy(name.begin(), name.end(), e);
  if (instrument.empty) {
    e[kWoplFlags] = kWoplBlank;
    return;
  }
  NoteNameCut(index, instrument, name, kNameSize, "WOPL", lost);
  const InstrumentRecord held = WholeRegisterBytes({kTransposeByte, kPercussionNoteByte});
  NoteRecordLosses(index, instrument, held, "a WOPL", lost);
  // What is kept of it may be nothing at all, which reads as a blank.
  BankInstrument kept = instrument;
  for (size_t b = 0; b < kInstrumentRecordSize; ++b) kept.record[b] &= held[b];
  kept.beyond_record.clear();
  if (SilentAndUnnamed(kept)) {
    e[kWoplFlags] = kWoplBlank;
    lost.push_back(InstrumentLabel(index, instrument) + ": nothing a WOPL keeps, which reads as a blank entry" +
                   std::string(kLeftOut));
    return;
  }
  const InstrumentRecord& r = instrument.record;
  put_be16(e + kNoteOffset1, int8_t(r[kTransposeByte]));
  e[kPercussionKey] = r[kPercussionNoteByte];
  e[kFeedback1] = r[kFeedbackConnection];
  WriteOperator(r, kModulator, e + kOperators + kFirstModulator * kOperatorSize);
  WriteOperator(r, kCarrier, e + kOperators + kFirstCarrier * kOperatorSize);
  const SecondVoice& second = instrument.second;
  WriteOperator(second.record, kModulator, e + kOperators + kSecondModulator * kOperatorSize);
  WriteOperator(second.record, kCarrier, e + kOperators + kSecondCarrier * kOperatorSize);
  e[kFeedback2] = second.record[kFeedbackConnection];
  put_be16(e + kNoteOffset2, int8_t(second.record[kTransposeByte]));
  e[kDetune] = uint8_t(int8_t(std::clamp(second.fine_tune, -128, 127)));
  e[kVelocityOffset] = uint8_t(int8_t(std::clamp(instrument.velocity_offset, -128, 127)));
  if (second.sounds) e[kWoplFlags] |= second.four_operator ? kFourOperators : kTwoVoices;
}
