// The 8.3 file names the bank tool gives a song's instruments.

#include "tools/bank/instrument_names.h"

#include <cstdio>

std::string InstrumentStem(int index) {
  char stem[16];
  std::snprintf(stem, sizeof stem, "inst%03d", index + 1);
  return stem;
}

std::string InstrumentFileName(int index) { return InstrumentStem(index) + ".sbi"; }
