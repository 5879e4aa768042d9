// The Global Timbre Libraries of the Miles/AIL sound system (.AD for
// OPL2, .OPL for OPL3): a list of 6-byte entries (MIDI program, MIDI
// bank, the timbre's offset) ended by FFh FFh, then the timbres: a length
// word (14 for two operators, 25 for four), a transpose, the modulator's
// 20h 40h 60h 80h E0h, C0h and the carrier's five (and for four operators
// a second voice of the same 11 bytes). Bank 127 holds the drums, whose
// program is their key and whose transpose is the note they sound.
// Known by their extension. Read; melodic bank b's program p becomes
// instrument b * 128 + p + 1.
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kAilFormat;
extern const BankFormat kAilOpl3Format;
