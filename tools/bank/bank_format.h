// What the bank tool knows of one instrument file format: how to recognise
// and read its files and, for the formats it writes, how to write one. The
// commands see formats only through this, so adding one is a new file pair
// under formats/ and a line in bank_formats.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bank/bank_instrument.h"

struct BankFormat {
  const char* name;         // for --to and the listings: "wopl"
  const char* description;  // "OPL3 Bank Editor bank (WOPL)"
  const char* extension;    // lower case, with the dot: ".wopl"
  // What the format keeps in record bytes 12-13 (SBI file bytes 48-49),
  // where a song keeps its MIDI instrument and MIDI note numbers.
  const char* bytes_48_49;
  // True when bytes start with the format's signature; formats without one
  // are known by their extension alone.
  bool (*recognises)(const std::vector<uint8_t>& bytes);
  // The whole file into bank. Returns an empty text or why not, one line
  // without the file's name.
  std::string (*read)(const std::vector<uint8_t>& bytes, InstrumentBank& bank);
  // nullptr for a format only read. Writes instruments (an unnamed one has
  // an empty name) into bytes; each field it cannot hold goes into lost as
  // one line.
  // Returns an empty text or why the instruments cannot be written.
  std::string (*write)(const std::vector<BankInstrument>& instruments, std::vector<uint8_t>& bytes,
                       std::vector<std::string>& lost);
  // nullptr for a format with no place for a bank's settings; else puts
  // them into bytes that write made.
  void (*put_settings)(const BankSettings& settings, std::vector<uint8_t>& bytes);
  // Which fields beside the record write keeps (kKeeps...): the others,
  // where an instrument has them, are named as lost.
  unsigned keeps;
};

// A second voice (write names what of it it cannot keep).
constexpr unsigned kKeepsSecondVoices = 1;
constexpr unsigned kKeepsVelocityOffsets = 2;
