// CMF songs as a source of instruments: the instrument block read as the
// editor's loader finds it, the instruments named instNNN. Known by its
// signature "CTMF" or by its extension (the loader itself never looks at
// the signature). Never written (the bank tool's import changes a song's
// instruments).
#pragma once

#include "song/song_layout.h"
#include "tools/bank/bank_format.h"

extern const BankFormat kCmfFormat;

// ReadSongFile as the tools say its refusals: an instrument count beyond
// the driver's is named as the header word it is.
std::string ReadSongForTools(std::vector<uint8_t> bytes, SongFile& song);
