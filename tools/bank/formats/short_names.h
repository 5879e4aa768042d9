// Names cut to a format's field, each cut one made unique among the
// bank's names, as a bank found by name needs them.
#pragma once

#include <string>
#include <vector>

#include "tools/bank/bank_instrument.h"

// The name each instrument is written with: a name that fits stays as it
// is; a longer one is cut to room characters, and where that meets
// another name (in any case) its end becomes ~1, ~2, ... as DOS shortens
// long file names. Unused entries get an empty name.
std::vector<std::string> ShortNames(const std::vector<BankInstrument>& instruments, size_t room);

// name cut to room characters, without the spaces the cut leaves at its
// end (readers take them as padding).
std::string CutName(const std::string& name, size_t room);
