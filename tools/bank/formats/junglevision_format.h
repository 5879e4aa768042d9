// Junglevision patch banks (.op3), as OPL3 Bank Editor and libADLMIDI read
// them: the signature "Junglevision Patch File" 1Ah padded with zeros to
// 32 bytes; four little-endian words (how many melodic instruments, how
// many drums, the first melodic program, the first drum key); then the
// melodic instruments and the drums, 24 bytes each: a four-operator flag
// (1 for four operators), a drum's note, the first voice (operator 1's
// 20h 40h 60h 80h E0h, C0h, operator 2's five) and the second voice of the
// same 11 bytes. Known by their signature. Read; melodic program p is
// instrument p + 1, the drum of key k instrument 129 + k.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kJunglevisionFormat;
