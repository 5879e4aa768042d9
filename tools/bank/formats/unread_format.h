// A file that no format of the bank tool reads: its refusal names what
// the file looks like, from the signatures of the files people mistake
// for banks (a MIDI song, a Doom WAD, another program's bank).
#pragma once

#include "tools/bank/bank_format.h"

// Reads nothing: "not a bank Klangformer reads (looks like a MIDI song)".
extern const BankFormat kUnreadFormat;
