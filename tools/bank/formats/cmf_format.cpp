// CMF songs as a source of instruments.

#include "tools/bank/formats/cmf_format.h"

#include <algorithm>

#include "song/song_layout.h"
#include "tools/bank/instrument_names.h"

namespace {

bool Recognises(const std::vector<uint8_t>&) { return false; }

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  SongFile song;
  if (std::string error = ReadSongFile(bytes, song); !error.empty()) return error;
  for (int i = 0; i < song.instrument_count; ++i) {
    BankInstrument instrument;
    instrument.name = InstrumentStem(i);
    std::copy_n(song.bytes.begin() + InstrumentAt(song, i), kInstrumentRecordSize, instrument.record.begin());
    bank.instruments.push_back(instrument);
  }
  return "";
}

}  // namespace

const BankFormat kCmfFormat{
    "cmf", "CMF song", ".cmf", "the MIDI instrument and MIDI note numbers", Recognises, Read, nullptr, nullptr,
};
