// IBK instrument banks: "IBK" 1Ah, 128 records of 16 bytes, then 128 names
// of 9 bytes (up to 8 characters and a zero); unused entries are zero.
#pragma once

#include <cstdint>
#include <vector>

#include "song/song_layout.h"

constexpr int kIbkEntries = 128;
constexpr int kIbkNameSize = 9;
constexpr int kIbkSize = 4 + kIbkEntries * kInstrumentRecordSize + kIbkEntries * kIbkNameSize;

// The song's instruments as entries 0 to count - 1, named like the SBI
// files that extract writes ("inst001").
std::vector<uint8_t> MakeIbkBank(const SongFile& song);
