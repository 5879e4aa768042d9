// Small CMF files made in the test, field by field.

#include "tests/cmf_fixture.h"

namespace {

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  if (bytes.size() < at + 2) bytes.resize(at + 2);
  bytes[at] = uint8_t(value & 0xFF);
  bytes[at + 1] = uint8_t(value >> 8);
}

}  // namespace

std::vector<uint8_t> NumberedInstrument(int k) {
  std::vector<uint8_t> record(16);
  for (int i = 0; i < 16; ++i) record[size_t(i)] = uint8_t(k * 16 + i + 1);
  return record;
}

std::vector<uint8_t> BuildCmf(const CmfFixture& f) {
  std::vector<uint8_t> bytes(0x28, 0);
  bytes[0] = 'C';
  bytes[1] = 'T';
  bytes[2] = 'M';
  bytes[3] = 'F';
  PutWord(bytes, 4, 0x0101);
  PutWord(bytes, 6, f.instrument_offset);
  size_t instruments_end = f.instrument_offset + 16 * f.instruments.size();
  uint16_t music_offset = f.music_offset ? f.music_offset : uint16_t(instruments_end);
  PutWord(bytes, 8, music_offset);
  PutWord(bytes, 0x0A, 96);  // ticks per quarter note
  PutWord(bytes, 0x0C, f.ticks_per_second);
  PutWord(bytes, 0x24, f.instrument_count_word ? f.instrument_count_word : uint16_t(f.instruments.size()));
  PutWord(bytes, 0x26, 120);
  if (bytes.size() < instruments_end) bytes.resize(instruments_end, 0);
  for (size_t k = 0; k < f.instruments.size(); ++k)
    for (size_t i = 0; i < 16; ++i) bytes[f.instrument_offset + 16 * k + i] = f.instruments[k][i];
  // Odd offsets (inside the header or the instruments) leave the bytes
  // there alone; the music then simply follows them.
  if (bytes.size() < music_offset) bytes.resize(music_offset, 0);
  bytes.insert(bytes.end(), f.music.begin(), f.music.end());
  return bytes;
}
