// A song's instruments as an IBK bank, as the export command writes it.
#pragma once

#include <cstdint>
#include <vector>

#include "song/song_layout.h"
#include "tools/bank/formats/ibk_format.h"

// The song's instruments as entries 0 to count - 1, named like the SBI
// files that extract writes ("inst001").
std::vector<uint8_t> MakeIbkBank(const SongFile& song);
