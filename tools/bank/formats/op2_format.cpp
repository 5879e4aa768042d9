// DMX OPL-2 banks (GENMIDI.OP2), read.

#include "tools/bank/formats/op2_format.h"

#include <algorithm>

#include "tools/bank/formats/byte_fields.h"

namespace {

constexpr char kSignature[] = "#OPL_II#";
constexpr size_t kSignatureSize = 8;
constexpr size_t kInstruments = 175;
constexpr size_t kMelodic = 128;
constexpr int kFirstDrumKey = 35;
constexpr size_t kEntrySize = 36;
constexpr size_t kVoiceSize = 16;
constexpr size_t kNameSize = 32;
constexpr size_t kNamesAt = kSignatureSize + kInstruments * kEntrySize;
constexpr size_t kFileSize = kNamesAt + kInstruments * kNameSize;

constexpr uint16_t kFixedPitch = 0x0001;
constexpr uint16_t kDelayedVibrato = 0x0002;
constexpr uint16_t kDoubleVoice = 0x0004;
constexpr uint8_t kNoFineTune = 128;

bool Recognises(const std::vector<uint8_t>& bytes) {
  return bank_bytes::HasBytesAt(bytes, 0, kSignature, kSignatureSize);
}

// A voice: modulator 20h, 60h, 80h, E0h, key scale (40h bits 6-7), level
// (40h bits 0-5); feedback C0h; the carrier's six; an unused byte; the
// note offset (signed, little-endian).
void ReadVoice(const uint8_t* v, InstrumentRecord& r) {
  for (int op = 0; op < 2; ++op) {
    const uint8_t* o = v + 7 * op;
    r[size_t(kModulatorCharacter + op)] = o[0];
    r[size_t(kModulatorAttackDecay + op)] = o[1];
    r[size_t(kModulatorSustainRelease + op)] = o[2];
    r[size_t(kModulatorWaveform + op)] = o[3];
    r[size_t(kModulatorLevel + op)] = uint8_t((o[4] & 0xC0) | (o[5] & 0x3F));
  }
  r[kFeedbackConnection] = v[6];
}

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  if (!Recognises(bytes)) return "no OP2 signature (\"#OPL_II#\") at its start";
  if (bytes.size() < kFileSize)
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than a DMX OP2 bank (" +
           std::to_string(kFileSize) + " bytes)";
  for (size_t i = 0; i < kInstruments; ++i) {
    const uint8_t* e = bytes.data() + kSignatureSize + i * kEntrySize;
    const uint16_t flags = bank_bytes::Le16(e);
    const uint8_t fine_tune = e[2];
    const uint8_t fixed_note = e[3];
    const uint8_t* voice = e + 4;
    BankInstrument instrument;
    instrument.name = bank_bytes::ReadName(bytes.data() + kNamesAt + i * kNameSize, kNameSize);
    ReadVoice(voice, instrument.record);
    const int16_t offset = bank_bytes::SignedLe16(voice + 14);
    std::vector<std::string>& beyond = instrument.beyond_record;
    if (offset >= -128 && offset <= 127)
      instrument.record[kTransposeByte] = uint8_t(int8_t(offset));
    else
      beyond.push_back("note offset " + std::to_string(offset) + " (more than byte 12 holds)");
    if (flags & kFixedPitch)
      instrument.record[kPercussionNoteByte] = fixed_note;
    else if (fixed_note)
      beyond.push_back("fixed note " + std::to_string(fixed_note) + " (not used: the fixed-pitch flag is off)");
    if (flags & kDoubleVoice) {
      beyond.push_back("second voice (16 bytes, note offset " +
                       std::to_string(bank_bytes::SignedLe16(voice + kVoiceSize + 14)) + ")");
      // DMX tunes only the second voice by it: without one it never sounds.
      if (fine_tune != kNoFineTune)
        beyond.push_back("fine tune " + std::to_string(int(fine_tune) - kNoFineTune) + " (of the second voice)");
    }
    if (flags & kDelayedVibrato) beyond.push_back("delayed vibrato flag");
    if (flags & ~(kFixedPitch | kDelayedVibrato | kDoubleVoice))
      beyond.push_back("unknown flags " + std::to_string(flags & ~(kFixedPitch | kDelayedVibrato | kDoubleVoice)));
    if (i >= kMelodic) {
      instrument.drum = true;
      instrument.drum_key = kFirstDrumKey + int(i - kMelodic);
    }
    bank.instruments.push_back(instrument);
  }
  return "";
}

}  // namespace

const BankFormat kOp2Format{
    "op2",      "DMX OPL-2 bank (GENMIDI.OP2)",
    ".op2",     "byte 12: the first voice's note offset (signed); byte 13: the fixed note of a fixed-pitch instrument",
    Recognises, Read,
    nullptr,    nullptr,
};
