// A bank's settings (its banks' names and MIDI numbers, chip flags,
// volume model) as the lines list shows and convert warns about where the
// output has no place for them.
#pragma once

#include <string>
#include <vector>

#include "tools/bank/bank_instrument.h"

// One line for each setting that is not the format's default: "melodic
// bank 2: \"Drums\", MIDI bank 1/0" (MSB/LSB), "volume model 2 (DMX)".
std::vector<std::string> BankSettingLines(const BankSettings& settings);
