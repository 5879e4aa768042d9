// IBK instrument banks, written and read.

#include "tools/bank/ibk_bank.h"

#include "tools/bank/song_instruments.h"

std::vector<uint8_t> MakeIbkBank(const SongFile& song) {
  std::vector<uint8_t> bank;
  std::vector<std::string> lost;
  // A song's at most 128 instruments of 16 bytes all fit an IBK.
  kIbkFormat.write(SongInstruments(song), bank, lost);
  return bank;
}
