// The instrument banks of ALSA's sbiload (std.sb, std.o3, drums.sb, ...):
// no header, 128 records. An .sb record is an SBI file of 52 bytes
// ("SBI" 1Ah or "2OP" 1Ah, a 32-byte name, the 16-byte record); an .o3
// record is 60 bytes ("4OP" 1Ah or "2OP" 1Ah, the name, two voices of 11
// bytes, two of padding). A record starting with four zeros is unused.
// Known by their size and records, or by their extension. Read only.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kSbBankFormat;
extern const BankFormat kO3BankFormat;
