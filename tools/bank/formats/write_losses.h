// How the writers name what they drop: every record bit a format has no
// place for, a drum's key where the format has no percussion bank, a name
// cut short. One line each, naming the instrument.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tools/bank/bank_instrument.h"

// A writer's line for an instrument it leaves out ends in this: nothing
// of the instrument's own (its name) can end a line.
constexpr char kLeftOut[] = ", left out";
// The instruments lost names as left out: each such line names one.
size_t LeftOutCount(const std::vector<std::string>& lost);

// "instrument 3 (piano)": index is 0-based, the label 1-based.
std::string InstrumentLabel(size_t index, const BankInstrument& instrument);

// What a format that keeps the chip's register bytes whole keeps of a
// record: bytes 0-10 and the bytes named in also.
InstrumentRecord WholeRegisterBytes(std::initializer_list<int> also);

// A line for every record byte whose bits outside kept are not all zero.
void NoteRecordLosses(size_t index, const BankInstrument& instrument, const InstrumentRecord& kept, const char* format,
                      std::vector<std::string>& lost);
// A line when a drum's place in a percussion bank cannot be kept.
void NoteDrumLoss(size_t index, const BankInstrument& instrument, const char* format, std::vector<std::string>& lost);
// A line when a name did not fit its field and is written as written.
void NoteNameCut(size_t index, const BankInstrument& instrument, const std::string& written, size_t room,
                 const char* format, std::vector<std::string>& lost);
