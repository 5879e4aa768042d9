// AdLib instrument files (INS), read.

#include "tools/bank/formats/adlib_ins_format.h"

#include <cstdio>

#include "tools/bank/formats/byte_fields.h"
#include "tools/common/counted.h"

namespace {

constexpr size_t kShortFileSize = 54;
constexpr size_t kFileSize = 80;
constexpr size_t kModulatorAt = 2;
constexpr size_t kOperatorWords = 13;
constexpr size_t kCarrierAt = kModulatorAt + 2 * kOperatorWords;
constexpr size_t kWavesAt = kCarrierAt + 2 * kOperatorWords;
constexpr size_t kNameAt = kWavesAt + 2 * 2;
constexpr size_t kNameSize = 20;

// One operator's words, as an AdLib bank orders its bytes.
enum OperatorWord {
  kKsl,
  kMultiplier,
  kFeedback,
  kAttack,
  kSustain,
  kSustaining,
  kDecay,
  kRelease,
  kLevel,
  kTremolo,
  kVibrato,
  kKeytime,
  kConnection,
};

bool Recognises(const std::vector<uint8_t>&) { return false; }

// Word values wider than their register bits: only the low bits are read,
// and the file says so once.
struct Narrowing {
  int count = 0;
  uint8_t Take(uint16_t value, int width) {
    const uint16_t mask = uint16_t((1u << width) - 1);
    if (value & ~mask) ++count;
    return uint8_t(value & mask);
  }
};

uint16_t Word(const std::vector<uint8_t>& bytes, size_t at, size_t word) {
  return bank_bytes::Le16(&bytes[at + 2 * word]);
}

// An operator's four record bytes from its words; op is 0 for the
// modulator.
void ReadOperator(const std::vector<uint8_t>& bytes, size_t at, int op, InstrumentRecord& r, Narrowing& n) {
  auto w = [&](OperatorWord field) { return Word(bytes, at, field); };
  r[size_t(kModulatorCharacter + op)] =
      uint8_t(n.Take(w(kTremolo), 1) << 7 | n.Take(w(kVibrato), 1) << 6 | n.Take(w(kSustaining), 1) << 5 |
              n.Take(w(kKeytime), 1) << 4 | n.Take(w(kMultiplier), 4));
  r[size_t(kModulatorLevel + op)] = uint8_t(n.Take(w(kKsl), 2) << 6 | n.Take(w(kLevel), 6));
  r[size_t(kModulatorAttackDecay + op)] = uint8_t(n.Take(w(kAttack), 4) << 4 | n.Take(w(kDecay), 4));
  r[size_t(kModulatorSustainRelease + op)] = uint8_t(n.Take(w(kSustain), 4) << 4 | n.Take(w(kRelease), 4));
}

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  if (bytes.size() != kShortFileSize && bytes.size() != kFileSize)
    return "file of " + std::to_string(bytes.size()) +
           " bytes is not an AdLib instrument (54 bytes, or 80 with waveforms and a name)";
  if (bytes[0] != 0 || bytes[1] != 0) {
    char found[8];
    std::snprintf(found, sizeof found, "%02X %02X", bytes[0], bytes[1]);
    return std::string("starts with ") + found + ", not the zero word of an AdLib instrument";
  }
  BankInstrument instrument;
  InstrumentRecord& r = instrument.record;
  Narrowing narrowing;
  ReadOperator(bytes, kModulatorAt, 0, r, narrowing);
  ReadOperator(bytes, kCarrierAt, 1, r, narrowing);
  // AdLib's connection is 1 for FM, the chip's 0.
  const bool additive = Word(bytes, kModulatorAt, kConnection) == 0;
  r[kFeedbackConnection] = uint8_t(narrowing.Take(Word(bytes, kModulatorAt, kFeedback), 3) << 1 | (additive ? 1 : 0));
  if (bytes.size() == kFileSize) {
    r[kModulatorWaveform] = narrowing.Take(Word(bytes, kWavesAt, 0), 2);
    r[kCarrierWaveform] = narrowing.Take(Word(bytes, kWavesAt, 1), 2);
    instrument.name = bank_bytes::ReadName(&bytes[kNameAt], kNameSize);
  }
  bank.instruments.push_back(instrument);
  if (bytes.size() == kShortFileSize) bank.remarks.push_back("54 bytes: an early AdLib instrument, without waveforms");
  if (narrowing.count)
    bank.notes.push_back(tools::Counted(size_t(narrowing.count), "field") +
                         " held values wider than the chip's; only their low bits were read");
  return "";
}

}  // namespace

const BankFormat kAdlibInsFormat{
    "ins",      "AdLib instrument (INS)",
    ".ins",     "nothing (the file holds the registers' fields only)",
    Recognises, Read,
    nullptr,    nullptr,
    0,
};
