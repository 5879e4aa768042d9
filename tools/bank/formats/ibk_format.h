// IBK instrument banks: "IBK" 1Ah, 128 records of 16 bytes, then 128 names
// of 9 bytes (up to 8 characters and a zero); unused entries are zero.
#pragma once

#include "tools/bank/bank_format.h"

constexpr int kIbkEntries = 128;
constexpr int kIbkNameSize = 9;
constexpr int kIbkSize = 4 + kIbkEntries * kInstrumentRecordSize + kIbkEntries * kIbkNameSize;

extern const BankFormat kIbkFormat;
