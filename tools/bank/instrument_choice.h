// FILE[:INDEX|:NAME], the way the commands name an instrument of any file
// the bank tool reads: INDEX is 1-based in file order, NAME is matched
// whatever its case. A file of a single instrument needs neither.
#pragma once

#include <string>
#include <vector>

#include "tools/bank/bank_format.h"

struct InstrumentChoice {
  std::string path;   // the file part of the argument
  std::string label;  // "GENMIDI.OP2:1 (Acoustic Grand Piano)"
  const BankFormat* format = nullptr;
  BankInstrument instrument;
};

// Splits argument into the file and what follows its last colon, unless the
// whole argument names an existing file. selector is empty when none.
void SplitChoice(const std::string& argument, std::string& path, std::string& selector);

// The instrument argument names. Returns an empty text or the reason
// (naming the file).
std::string ChooseInstrument(const std::string& argument, InstrumentChoice& choice, bool drums = false);

// The index (0-based) of the instrument selector names among instruments;
// an empty text or why none.
std::string FindInstrument(const std::vector<BankInstrument>& instruments, const std::string& selector, size_t& index);

// What putting the choice into a song drops or changes, one line each:
// the fields beyond the record, and a transpose or percussion note that
// lands in the song's MIDI instrument and MIDI note bytes (48-49 of an SBI).
std::vector<std::string> SongImportWarnings(const InstrumentChoice& choice);
