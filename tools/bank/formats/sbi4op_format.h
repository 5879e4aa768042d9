// Four-operator SBI files of one instrument, as ALSA's sbiload and OPL3
// Bank Editor keep them: "4OP" 1Ah, a 32-byte name, operators 1-2 and
// operators 3-4 as two SBI voices of 11 bytes each. Read: the first voice
// is the record, operators 3-4 are named beyond it.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kSbi4OpFormat;
