// IBK instrument banks, written and read.

#include "tools/bank/ibk_bank.h"

#include <algorithm>

#include "tools/bank/instrument_names.h"

std::vector<uint8_t> MakeIbkBank(const SongFile& song) {
  std::vector<uint8_t> bank(kIbkSize, 0);
  const uint8_t signature[4] = {'I', 'B', 'K', 0x1A};
  std::copy_n(signature, 4, bank.begin());
  const size_t names = 4 + size_t(kIbkEntries) * kInstrumentRecordSize;
  for (int i = 0; i < song.instrument_count; ++i) {
    std::copy_n(song.bytes.begin() + InstrumentAt(song, i), kInstrumentRecordSize,
                bank.begin() + 4 + i * kInstrumentRecordSize);
    const std::string name = InstrumentStem(i);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), kIbkNameSize - 1), bank.begin() + names + i * kIbkNameSize);
  }
  return bank;
}
