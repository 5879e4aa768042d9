// CMF songs as a source of instruments.

#include "tools/bank/formats/cmf_format.h"

#include <algorithm>
#include <cstdio>

#include "song/song_buffer.h"
#include "song/song_layout.h"
#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/instrument_names.h"

namespace {

constexpr char kSignature[] = "CTMF";

bool Recognises(const std::vector<uint8_t>& bytes) { return bank_bytes::HasBytesAt(bytes, 0, kSignature, 4); }

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  SongFile song;
  if (std::string error = ReadSongForTools(bytes, song); !error.empty()) return error;
  for (int i = 0; i < song.instrument_count; ++i) {
    BankInstrument instrument;
    instrument.name = InstrumentStem(i);
    std::copy_n(song.bytes.begin() + InstrumentAt(song, i), kInstrumentRecordSize, instrument.record.begin());
    bank.instruments.push_back(instrument);
  }
  return "";
}

}  // namespace

std::string ReadSongForTools(std::vector<uint8_t> bytes, SongFile& song) {
  std::string error = ReadSongFile(std::move(bytes), song);
  if (!error.empty() && song.instrument_count > kMaxInstruments &&
      error.find("more than the driver takes") != std::string::npos) {
    char word[8];
    std::snprintf(word, sizeof word, "%02Xh", kHeaderInstrumentCount);
    error = std::string("header word ") + word + " (the instrument count) says " +
            std::to_string(song.instrument_count) + " instruments, more than the driver takes (128)";
  }
  return error;
}

const BankFormat kCmfFormat{
    "cmf", "CMF song", ".cmf", "the MIDI instrument and MIDI note numbers", Recognises, Read, nullptr, nullptr, 0,
};
