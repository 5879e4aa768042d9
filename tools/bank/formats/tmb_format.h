// Apogee Sound System timbre banks (TMB): no header, 256 instruments of
// 13 bytes (the record's 11 register bytes, a transpose, a velocity
// offset); 1-128 melodic, 129-256 the drums of keys 0-127, whose
// "transpose" is the note they sound. Known by the extension alone.
// Written with the melodic instruments as programs 1-128 and the drums at
// their keys; names have no place in it.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kTmbFormat;
