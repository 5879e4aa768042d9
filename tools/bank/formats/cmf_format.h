// CMF songs as a source of instruments: the instrument block read as the
// editor's loader finds it, the instruments named instNNN. Never written
// (the bank tool's import changes a song's instruments).
#pragma once

#include "tools/bank/bank_format.h"

extern const BankFormat kCmfFormat;
