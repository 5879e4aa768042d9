// AdLib instrument banks (BNK), as the AdLib Visual Composer's Instrument
// Maker keeps them: a 28-byte header ("ADLIB-" behind a version), a list
// of 12-byte name entries (data index, used flag, 9-byte name) sorted by
// name, and 30-byte instruments, each operator's settings one field per
// byte. Also read: the variant of the HMI sound system (version 0.0),
// whose connection byte is not inverted; its melodic and drum banks are
// alike, but in a drum bank the flag byte is a drum's note. Written: the
// standard variant, version 1.0.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kBnkFormat;
// The same files read as HMI's drum banks (version 0.0 only), where the
// flag byte is a drum's note.
extern const BankFormat kHmiDrumBnkFormat;
