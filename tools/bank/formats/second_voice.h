// An instrument's second voice as the lines that name it: in list, in a
// warning where a format or a song has no place for it.
#pragma once

#include <string>
#include <vector>

#include "tools/bank/bank_instrument.h"

// Nothing for a voice that does not sound; else "second voice (operators
// 3-4, feedback byte 14, note offset -12)" and its fine tune.
std::vector<std::string> SecondVoiceLines(const SecondVoice& voice);
// Every field of instrument beyond its record, the second voice's and the
// velocity offset too, but for those kept (kKeeps... of a format).
std::vector<std::string> FieldsBeyondRecord(const BankInstrument& instrument, unsigned kept = 0);

// True for an instrument of no name, no sound and nothing beyond its
// record: what a bank without a mark for unused entries holds as one.
bool SilentAndUnnamed(const BankInstrument& instrument);
