// Apogee Sound System timbre banks (TMB), read.

#include "tools/bank/formats/tmb_format.h"
#include "tools/common/counted.h"

#include <algorithm>

namespace {

constexpr size_t kInstruments = 256;
constexpr size_t kMelodic = 128;
constexpr size_t kEntrySize = 13;
constexpr size_t kRegisterBytes = 11;
constexpr size_t kFileSize = kInstruments * kEntrySize;

bool Recognises(const std::vector<uint8_t>&) { return false; }

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  if (bytes.size() < kFileSize)
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than a TMB bank (256 instruments of 13 " +
           "bytes, " + std::to_string(kFileSize) + ")";
  for (size_t i = 0; i < kInstruments; ++i) {
    const uint8_t* e = bytes.data() + i * kEntrySize;
    BankInstrument instrument;
    std::copy_n(e, kRegisterBytes, instrument.record.begin());
    if (i < kMelodic) {
      instrument.record[kTransposeByte] = e[11];
    } else {
      instrument.drum = true;
      instrument.drum_key = int(i - kMelodic);
      instrument.record[kPercussionNoteByte] = e[11];
    }
    if (e[12]) instrument.beyond_record.push_back("velocity offset " + std::to_string(int8_t(e[12])));
    instrument.empty = std::all_of(e, e + kEntrySize, [](uint8_t b) { return b == 0; });
    bank.instruments.push_back(instrument);
  }
  if (bytes.size() > kFileSize)
    bank.notes.push_back(tools::Counted(bytes.size() - kFileSize, "byte") + " behind the 256 instruments, not read");
  return "";
}

}  // namespace

const BankFormat kTmbFormat{
    "tmb",      "Apogee Sound System timbre bank (TMB)",
    ".tmb",     "byte 12: a melodic instrument's transpose (signed); byte 13: the note a drum sounds",
    Recognises, Read,
    nullptr,    nullptr,
};
