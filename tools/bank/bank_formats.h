// The instrument file formats the bank tool reads and writes, found by
// name, by a file's signature or by its extension.
#pragma once

#include <string>
#include <vector>

#include "tools/bank/bank_format.h"

const std::vector<const BankFormat*>& AllBankFormats();
// The format called name ("sbi", "wopl", ...); nullptr when none is.
const BankFormat* BankFormatNamed(const std::string& name);
// The format of a file: the one whose signature its bytes start with,
// else the one its extension names (a song's among them: the loader reads
// a .cmf file whatever it starts with); a file neither tells gets
// kUnreadFormat, whose reading refuses it saying what it looks like.
const BankFormat& BankFormatOfFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The written format that path's extension names; nullptr when none.
const BankFormat* BankFormatForOutput(const std::string& path);
// The names of the written formats, "sbi, ibk, bnk, wopl".
std::string WrittenFormatNames();

// Reads path as the file's format (an HMI bank as a drum bank with
// drums). Returns an empty text or "PATH: reason".
std::string ReadBankFile(const std::string& path, const BankFormat*& format, InstrumentBank& bank, bool drums = false);

// Writes instruments as format; the fields it drops (those beyond the
// record included) go into lost, one line each naming the instrument.
std::string WriteBank(const BankFormat& format, const std::vector<BankInstrument>& instruments,
                      std::vector<uint8_t>& bytes, std::vector<std::string>& lost);
// The same for a whole bank read, its settings too where format has a
// place for them (else each is a line in lost).
std::string WriteBank(const BankFormat& format, const InstrumentBank& bank, std::vector<uint8_t>& bytes,
                      std::vector<std::string>& lost);
