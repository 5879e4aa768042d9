// AdLib's instrument files (.ins), one instrument each: a zero word, the
// modulator's and the carrier's 13 fields as little-endian words (in the
// order of an AdLib bank's: key scale level, multiplier, feedback, attack,
// sustain level, sustaining, decay, release, output level, tremolo,
// vibrato, key-scaled rate, connection; feedback and connection are the
// modulator's), 54 bytes in all; the 80-byte files add the two waveforms
// as words and, where SBANK wrote them, a name in bytes 58-77. Known by
// their extension. Read.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kAdlibInsFormat;
