// The instrument banks of ALSA's sbiload, read.

#include "tools/bank/formats/sb_bank_format.h"

#include <algorithm>
#include <cstdio>

#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/sbiload_patch_fields.h"
#include "tools/bank/formats/second_voice.h"
#include "tools/common/counted.h"

namespace {

constexpr size_t kRecords = 128;
constexpr size_t kNameAt = 4;
constexpr size_t kVoiceAt = kNameAt + kSbiloadNameFieldSize;
constexpr size_t kVoiceSize = 11;
constexpr size_t kSbRecordSize = 52;
constexpr size_t kO3RecordSize = 60;
constexpr uint8_t kSbi[4] = {'S', 'B', 'I', 0x1A};
constexpr uint8_t kTwoOperators[4] = {'2', 'O', 'P', 0x1A};
constexpr uint8_t kFourOperators[4] = {'4', 'O', 'P', 0x1A};
constexpr uint8_t kUnused[4] = {0, 0, 0, 0};

bool Starts(const uint8_t* record, const uint8_t (&signature)[4]) {
  return std::equal(signature, signature + 4, record);
}

// Every record starts with one of the signatures its kind of bank has.
bool RecordsLookRight(const std::vector<uint8_t>& bytes, size_t record_size, const uint8_t (&own)[4]) {
  if (bytes.size() != kRecords * record_size) return false;
  for (size_t i = 0; i < kRecords; ++i) {
    const uint8_t* r = &bytes[i * record_size];
    if (!Starts(r, own) && !Starts(r, kTwoOperators) && !Starts(r, kUnused)) return false;
  }
  return true;
}

bool RecognisesSb(const std::vector<uint8_t>& bytes) { return RecordsLookRight(bytes, kSbRecordSize, kSbi); }
bool RecognisesO3(const std::vector<uint8_t>& bytes) { return RecordsLookRight(bytes, kO3RecordSize, kFourOperators); }

std::string ReadBank(const std::vector<uint8_t>& bytes, size_t record_size, bool four_operators, InstrumentBank& bank) {
  const size_t size = kRecords * record_size;
  if (bytes.size() < size)
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than 128 records of " +
           std::to_string(record_size) + " bytes (" + std::to_string(size) + ")";
  for (size_t i = 0; i < kRecords; ++i) {
    const uint8_t* r = &bytes[i * record_size];
    if (!Starts(r, four_operators ? kFourOperators : kSbi) && !Starts(r, kTwoOperators) && !Starts(r, kUnused)) {
      char found[40];
      std::snprintf(found, sizeof found, "%02X %02X %02X %02X", r[0], r[1], r[2], r[3]);
      return "record " + std::to_string(i + 1) + " starts with " + found + ", not one of its signatures";
    }
    BankInstrument instrument;
    instrument.empty = Starts(r, kUnused);
    // The player reads a record's registers (bytes 0-10) and the patch
    // fields of its name field, never the bytes behind the registers: in
    // std.sb those of the 2OP records are a silent voice's (00 00 3F 3F 00).
    std::copy_n(r + kVoiceAt, kVoiceSize, instrument.record.begin());
    ReadSbiloadNameField(r + kNameAt, instrument);
    if (four_operators) {
      std::copy_n(r + kVoiceAt + kVoiceSize, kVoiceSize, instrument.second.record.begin());
      instrument.second.sounds = instrument.second.four_operator = Starts(r, kFourOperators);
    }
    instrument.empty = instrument.empty || SilentAndUnnamed(instrument);
    bank.instruments.push_back(instrument);
  }
  if (bytes.size() > size)
    bank.notes.push_back(tools::Counted(bytes.size() - size, "byte") + " behind the records, not read");
  return "";
}

std::string ReadSb(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  return ReadBank(bytes, kSbRecordSize, false, bank);
}
std::string ReadO3(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  return ReadBank(bytes, kO3RecordSize, true, bank);
}

}  // namespace

const BankFormat kSbBankFormat{
    "sb",
    "sbiload bank of two-operator instruments (SB)",
    ".sb",
    "byte 12: the transpose of the patch fields; byte 13: their fixed key (a drum's note)",
    RecognisesSb,
    ReadSb,
    nullptr,
    nullptr,
    0,
};

const BankFormat kO3BankFormat{
    "o3",
    "sbiload bank of four-operator instruments (O3)",
    ".o3",
    "byte 12: the transpose of the patch fields; byte 13: their fixed key (a drum's note)",
    RecognisesO3,
    ReadO3,
    nullptr,
    nullptr,
    0,
};
