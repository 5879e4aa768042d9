// A song's instruments as the bank formats take them, and one put into a song.

#include "tools/bank/song_instruments.h"

#include <algorithm>

#include "tools/bank/instrument_names.h"

std::vector<BankInstrument> SongInstruments(const SongFile& song) {
  std::vector<BankInstrument> instruments(song.instrument_count);
  for (int i = 0; i < song.instrument_count; ++i) {
    instruments[size_t(i)].name = InstrumentStem(i);
    std::copy_n(song.bytes.begin() + InstrumentAt(song, i), kInstrumentRecordSize,
                instruments[size_t(i)].record.begin());
  }
  return instruments;
}

void TakeInstrumentRecord(SongFile& song, int index, const InstrumentRecord& record) {
  std::copy_n(record.begin(), kTravellingInstrumentBytes, song.bytes.begin() + InstrumentAt(song, index));
}
