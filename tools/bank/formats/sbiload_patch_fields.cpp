// The patch fields of sbiload's bank records, read.

#include "tools/bank/formats/sbiload_patch_fields.h"

#include "tools/bank/formats/byte_fields.h"

namespace {

constexpr size_t kTranspose = 28;
constexpr size_t kFixedDuration = 29;
constexpr size_t kExtraProgram = 30;
constexpr size_t kFixedKey = 31;
constexpr int kNoTranspose = 64;
constexpr int kLastMelodicProgram = 128;
// The driver takes an extra program above 128 as the drum of key
// value - 128 + 35 - 1: drums counted from key 35.
constexpr int kExtraDrumKeyOffset = 128 - 35 + 1;

}  // namespace

void ReadSbiloadNameField(const uint8_t* field, BankInstrument& instrument) {
  instrument.name = bank_bytes::ReadName(field, kSbiloadNameSize);
  // The driver transposes only by a value that is set.
  if (field[kTranspose]) instrument.record[kTransposeByte] = uint8_t(int8_t(field[kTranspose] - kNoTranspose));
  if (field[kFixedKey]) instrument.record[kPercussionNoteByte] = field[kFixedKey];
  std::vector<std::string>& beyond = instrument.beyond_record;
  if (field[kFixedDuration])
    beyond.push_back("fixed duration " + std::to_string(field[kFixedDuration]) + " hundredths of a second");
  if (const int extra = field[kExtraProgram]; extra > kLastMelodicProgram)
    beyond.push_back("extra voice: the drum of key " + std::to_string(extra - kExtraDrumKeyOffset) + " sounds with it");
  else if (extra)
    beyond.push_back("extra voice: program " + std::to_string(extra) + " sounds with it");
}
