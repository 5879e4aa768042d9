// What a conversion changes so that the instruments sound in the output's
// players as they did in the input's: DMX plays a GENMIDI's notes an
// octave below the note offsets OPL3 Bank Editor's banks hold, and with
// its own volume model, so OP2 and WOPL move byte 12 by 12 semitones (as
// OPL3 Bank Editor's own import and export of a GENMIDI do).
#pragma once

#include <string>
#include <vector>

#include "tools/bank/bank_format.h"

// Moves bank's note offsets from the from format's convention to the to
// format's and sets the volume model a GENMIDI's instruments need; a note
// offset that leaves -128..127 is held at the end and named in lost.
void ApplyFormatConventions(const BankFormat& from, const BankFormat& to, InstrumentBank& bank,
                            std::vector<std::string>& lost);
