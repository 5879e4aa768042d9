// Four-operator SBI files, read.

#include "tools/bank/formats/sbi4op_format.h"

#include <algorithm>

#include "tools/bank/formats/byte_fields.h"
#include "tools/common/counted.h"

namespace {

constexpr uint8_t kSignature[4] = {'4', 'O', 'P', 0x1A};
constexpr size_t kNameAt = 4;
constexpr size_t kNameSize = 32;
constexpr size_t kVoiceSize = 11;  // the record's bytes 0-10
constexpr size_t kFirstVoiceAt = kNameAt + kNameSize;
constexpr size_t kFileSize = kFirstVoiceAt + 2 * kVoiceSize;

// An sbiload bank of four-operator instruments starts the same way; one
// cut short is not taken for an instrument file.
constexpr size_t kLongestFile = 2 * 60 - 1;

bool Recognises(const std::vector<uint8_t>& bytes) {
  return bytes.size() <= kLongestFile && bank_bytes::HasBytesAt(bytes, 0, kSignature, 4);
}

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  if (!Recognises(bytes)) return "no four-operator SBI signature (34 4F 50 1A) at its start";
  if (bytes.size() < kFileSize)
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than a four-operator SBI (58 bytes)";
  BankInstrument instrument;
  instrument.name = bank_bytes::ReadName(&bytes[kNameAt], kNameSize);
  std::copy_n(bytes.begin() + kFirstVoiceAt, kVoiceSize, instrument.record.begin());
  std::copy_n(bytes.begin() + kFirstVoiceAt + kVoiceSize, kVoiceSize, instrument.second.record.begin());
  instrument.second.sounds = true;
  instrument.second.four_operator = true;
  bank.instruments.push_back(instrument);
  // Files padded to 60 bytes as the banks of sbiload are lose nothing.
  const size_t padded = kFileSize + 2;
  if (bytes.size() > padded ||
      (bytes.size() == padded && std::any_of(bytes.end() - 2, bytes.end(), [](uint8_t b) { return b != 0; })))
    bank.notes.push_back(tools::Counted(bytes.size() - kFileSize, "byte") + " behind the instrument, not read");
  return "";
}

}  // namespace

const BankFormat kSbi4OpFormat{
    "sbi4op",   "four-operator SBI instrument (4OP)",
    ".sbi",     "nothing (the voices hold bytes 0-10 only)",
    Recognises, Read,
    nullptr,    nullptr,
    0,
};
