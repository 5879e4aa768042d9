// A song's instruments as the bank formats take them, and one instrument
// record put into a song as the import command does it.
#pragma once

#include <vector>

#include "song/song_layout.h"
#include "tools/bank/bank_instrument.h"

// Every instrument of song, named like the SBI files extract writes
// ("inst001").
std::vector<BankInstrument> SongInstruments(const SongFile& song);
// Instrument index of song takes bytes 0-13 of record, as the editor's
// write-back does; bytes 14-15 and everything else stay.
void TakeInstrumentRecord(SongFile& song, int index, const InstrumentRecord& record);
