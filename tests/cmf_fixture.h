// Small CMF files made in the test, field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CmfFixture {
  uint16_t instrument_offset = 0x28;
  uint16_t music_offset = 0;  // 0: right behind the instruments
  uint16_t ticks_per_second = 96;
  uint16_t instrument_count_word = 0;             // 0: the number of instruments given
  std::vector<std::vector<uint8_t>> instruments;  // 16 bytes each
  std::vector<uint8_t> music = {0x00, 0xFF, 0x2F, 0x00};
};

// Header (CTMF, version 1.1), instruments at their offset, music behind.
std::vector<uint8_t> BuildCmf(const CmfFixture& fixture);
// Instrument k of a fixture: 16 bytes that tell the instruments apart.
std::vector<uint8_t> NumberedInstrument(int k);
