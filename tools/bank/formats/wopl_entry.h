// One instrument entry of OPL3 Bank Editor's formats, as a WOPL bank holds
// 128 of them a bank and an OPLI file one: a 32-byte name, two note
// offsets, velocity offset, detune, percussion key, flags, two feedback
// bytes, four operators of 5 bytes (carrier, modulator, carrier,
// modulator) and, in WOPL version 3, two sounding delays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bank/bank_instrument.h"

constexpr size_t kWoplOldEntrySize = 62;  // without the delays
constexpr size_t kWoplEntrySize = 66;
constexpr size_t kWoplFlags = 39;
constexpr uint8_t kWoplBlank = 0x04;

// The entry at e into instrument; with_delays when it has them.
void ReadWoplEntry(const uint8_t* e, bool with_delays, BankInstrument& instrument);
// instrument (index, 0-based, for the lines) into the zeroed entry at e,
// its delays left zero; what it cannot hold goes into lost.
void WriteWoplEntry(const BankInstrument& instrument, size_t index, uint8_t* e, std::vector<std::string>& lost);
