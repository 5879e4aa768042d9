// The names the bank tool gives a song's instruments: 8.3 file names
// numbered by instrument as the editor shows it (1-based).
#pragma once

#include <string>

// "inst001" for index 0 (index 999 and beyond give longer names).
std::string InstrumentStem(int index);
// "inst001.sbi" for index 0.
std::string InstrumentFileName(int index);
