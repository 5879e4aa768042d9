// The instrument banks of ALSA's sbiload (std.sb, std.o3, drums.sb, ...):
// no header, 128 records. An .sb record is an SBI file of 52 bytes
// ("SBI" 1Ah or "2OP" 1Ah, a 32-byte name field, the 16-byte record of
// which the player reads bytes 0-10); an .o3 record is 60 bytes ("4OP"
// 1Ah or "2OP" 1Ah, the name field, two voices of 11 bytes, two of
// padding). The name field ends in the patch fields of
// sbiload_patch_fields.h. A record starting with four zeros is unused.
// Known by their size and records, or by their extension. Read only.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kSbBankFormat;
extern const BankFormat kO3BankFormat;
