// OPL3 Bank Editor's single instruments (OPLI): "WOPL3-INST" 0, a version
// (little-endian), a byte that is 1 for a drum, and one instrument entry
// as a WOPL bank has it, without the sounding delays: 76 bytes. Read and
// written (version 2).
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kOpliFormat;
