// An instrument's second voice as the lines that name it: in list, in a
// warning where a format or a song has no place for it.
#pragma once

#include <string>
#include <vector>

#include "tools/bank/bank_instrument.h"

// Nothing for a voice that does not sound; else "second voice (operators
// 3-4, feedback byte 14, note offset -12)" and its fine tune.
std::vector<std::string> SecondVoiceLines(const SecondVoice& voice);
// Every field of instrument beyond its record, the second voice's too.
std::vector<std::string> FieldsBeyondRecord(const BankInstrument& instrument);
