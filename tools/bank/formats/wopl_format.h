// OPL3 Bank Editor's banks (WOPL): "WOPL3-BANK" 0, a version, the counts
// of melodic and percussion banks of 128 instruments each (big-endian),
// from version 2 a name and MIDI bank number per bank, then the
// instruments: a 32-byte name, note offsets, velocity offset, detune,
// percussion key, flags, two feedback bytes and four operators of 5 bytes
// (carrier, modulator, carrier, modulator), and from version 3 two delays.
// Versions 1 to 3 are read; version 3 is written.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kWoplFormat;
