// Apogee Sound System timbre banks (TMB): no header, 256 instruments of
// 13 bytes (the record's 11 register bytes, a transpose, a velocity
// offset); 1-128 melodic, 129-256 the drums of keys 0-127, whose
// "transpose" is the note they sound. Known by the extension alone.
// Read only.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kTmbFormat;
