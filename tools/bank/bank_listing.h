// The bank tool's listing of an instrument file of any format it reads:
// the format, what it keeps in bytes 48-49, what the reader noticed, and
// one row per instrument as a song's listing shows it, with its name, its
// place among drums and every field the record could not hold.
#pragma once

#include <string>

#include "tools/bank/bank_format.h"
#include "tools/bank/listing_sink.h"

// The listing, a row at a time into sink; false when sink stopped it.
bool ListBank(const std::string& file_name, const BankFormat& format, const InstrumentBank& bank, bool json,
              FieldView view, const ListingSink& sink);

// The whole listing as one text, the editor's numbers shown.
std::string BankListingText(const std::string& file_name, const BankFormat& format, const InstrumentBank& bank);
std::string BankListingJson(const std::string& file_name, const BankFormat& format, const InstrumentBank& bank);
