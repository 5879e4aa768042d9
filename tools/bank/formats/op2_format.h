// DMX OPL-2 banks (GENMIDI.OP2): "#OPL_II#", 175 instruments of 36 bytes
// (flags, fine tune, fixed note, two voices of 16 bytes), then their
// names of 32 bytes. Instruments 1-128 are the General MIDI programs,
// 129-175 the drums of keys 35-81. Written as Doom's ports load it: the
// melodic instruments as programs 1-128, drums at their keys, a note in
// byte 13 as a fixed-pitch instrument's note.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kOp2Format;
