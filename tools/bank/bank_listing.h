// The bank tool's listing of an instrument file of any format it reads:
// the format, what it keeps in bytes 48-49, what the reader noticed, and
// one row per instrument as a song's listing shows it, with its name, its
// place among drums and every field the record could not hold.
#pragma once

#include <string>

#include "tools/bank/bank_format.h"

std::string BankListingText(const std::string& file_name, const BankFormat& format, const InstrumentBank& bank);
std::string BankListingJson(const std::string& file_name, const BankFormat& format, const InstrumentBank& bank);
