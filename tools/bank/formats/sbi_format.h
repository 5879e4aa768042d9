// SBI files: one instrument, "SBI" 1Ah, a 32-byte name field and the
// 16-byte record, 52 bytes. The names read are plain NUL-terminated text,
// or the length-prefixed header the editor's Save writes; the names
// written are plain text, NUL-padded.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kSbiFormat;
