// The FM instrument record (16 bytes, one two-operator voice plus two MIDI
// numbers) and the 52-byte SBI file image that ends in one. Both are held
// as plain byte arrays; the named indices below say what each byte is.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "song/huge_pointer.h"

constexpr int kInstrumentRecordSize = 16;
constexpr int kSbiRecordSize = 52;
// Instrument byte n is SBI byte kSbiInstrumentStart + n.
constexpr int kSbiInstrumentStart = 36;
// Bytes 0-13 of an instrument travel between the song and work_record;
// bytes 14-15 never do.
constexpr int kTravellingInstrumentBytes = 14;

using InstrumentRecord = std::array<uint8_t, kInstrumentRecordSize>;
using SbiRecord = std::array<uint8_t, kSbiRecordSize>;

// Instrument bytes. Bytes 0-9 come in pairs, modulator first; both
// operators of a pair share the bit layout.
//
//   0/1  character   | 7 tremolo | 6 vibrato | 5 sustaining | 4 key-scaled rate | 3-0 multiplier |
//   2/3  level       | 7-6 key-scale level | 5-0 attenuation (0 = loudest) |
//   4/5  attack/decay| 7-4 attack rate | 3-0 decay rate |
//   6/7  sust./rel.  | 7-4 sustain level (attenuation) | 3-0 release rate |
//   8/9  waveform    | 7-2 not interpreted | 1-0 waveform |
//   10   connection  | 7-4 not interpreted | 3-1 feedback | 0 connection (0 = FM, 1 = additive) |
//   11   reserved;  12 MIDI instrument number;  13 MIDI note number;  14-15 reserved
constexpr int kModulatorCharacter = 0;
constexpr int kCarrierCharacter = 1;
constexpr int kModulatorLevel = 2;
constexpr int kCarrierLevel = 3;
constexpr int kModulatorAttackDecay = 4;
constexpr int kCarrierAttackDecay = 5;
constexpr int kModulatorSustainRelease = 6;
constexpr int kCarrierSustainRelease = 7;
constexpr int kModulatorWaveform = 8;
constexpr int kCarrierWaveform = 9;
constexpr int kFeedbackConnection = 10;
constexpr int kMidiInstrumentNumber = 12;
constexpr int kMidiNoteNumber = 13;

// SBI file image: signature, name field, instrument.
constexpr int kSbiSignatureStart = 0;
constexpr int kSbiNameStart = 4;
constexpr int kSbiNameFieldSize = 32;
constexpr std::array<uint8_t, 4> kSbiSignature{0x53, 0x42, 0x49, 0x1A};  // "SBI", EOF mark
// File names are held in strings of at most 12 characters.
constexpr int kMaxFileNameLength = 12;

// The editor's one SBI image. Bytes 36-49 hold the instrument being edited;
// bytes 50-51 are never assigned and start at zero.
extern SbiRecord work_record;

// Instrument byte n (0-15) of work_record.
inline uint8_t InstrumentByte(int n) { return work_record[kSbiInstrumentStart + n]; }
inline void SetInstrumentByte(int n, uint8_t value) { work_record[kSbiInstrumentStart + n] = value; }

// The field of bit_count bits of byte that starts at bit low_bit.
constexpr uint8_t BitField(uint8_t byte, int low_bit, int bit_count) {
  return uint8_t((byte >> low_bit) & ((1u << bit_count) - 1));
}
// byte with that field replaced by value; every other bit kept.
constexpr uint8_t WithBitField(uint8_t byte, int low_bit, int bit_count, uint8_t value) {
  uint8_t mask = uint8_t(((1u << bit_count) - 1) << low_bit);
  return uint8_t((byte & ~mask) | ((value << low_bit) & mask));
}

// Copies the 14 bytes at source into work_record bytes 36-49; source is
// not moved (a copy walks the buffer, across 64 KB boundaries).
void FetchInstrument(HugePointer source);
// Copies work_record bytes 36-49 into the 14 bytes at target.
void StoreInstrument(HugePointer target);
// Fills work_record bytes 0-35 for a save under name (1-12 characters).
void FillSbiHeader(const std::string& name);
// The same for any SBI image (the tools write one per instrument).
void FillSbiHeader(SbiRecord& record, const std::string& name);
