// The Global Timbre Libraries of the Miles/AIL sound system, read.

#include "tools/bank/formats/ail_format.h"

#include <algorithm>

#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/second_voice.h"
#include "tools/bank/formats/timbre_order_voice.h"

namespace {

constexpr size_t kEntrySize = 6;
constexpr uint8_t kDrumBank = 127;
constexpr size_t kSlots = 128;
constexpr uint16_t kTwoOperatorLength = 14;
constexpr uint16_t kFourOperatorLength = 25;
constexpr size_t kVoiceSize = 11;

bool Recognises(const std::vector<uint8_t>&) { return false; }

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  BankInstrument unused_drum;
  unused_drum.empty = unused_drum.drum = true;
  std::vector<BankInstrument> melodic, drums(kSlots, unused_drum);
  for (size_t key = 0; key < kSlots; ++key) drums[key].drum_key = int(key);
  size_t at = 0;
  for (;; at += kEntrySize) {
    if (at + 2 > bytes.size())
      return bank_bytes::Beyond("the timbre list (no FFh FFh ending it)", at + 2, bytes.size());
    const uint8_t program = bytes[at], midi_bank = bytes[at + 1];
    if (program == 0xFF && midi_bank == 0xFF) break;
    if (at + kEntrySize > bytes.size())
      return bank_bytes::Beyond("timbre entry " + std::to_string(at / kEntrySize + 1), at + kEntrySize, bytes.size());
    if (program > 127 || midi_bank > 127)
      return "timbre entry " + std::to_string(at / kEntrySize + 1) + " names program " + std::to_string(program) +
             " of bank " + std::to_string(midi_bank) + ", beyond MIDI's 0-127";
    const uint32_t offset = bank_bytes::Le32(&bytes[at + 2]);
    if (uint64_t(offset) + 3 > bytes.size())
      return bank_bytes::Beyond("the timbre of entry " + std::to_string(at / kEntrySize + 1), size_t(offset) + 3,
                                bytes.size());
    const uint16_t length = bank_bytes::Le16(&bytes[offset]);
    if (length != kTwoOperatorLength && length != kFourOperatorLength)
      return "the timbre of entry " + std::to_string(at / kEntrySize + 1) + " is " + std::to_string(length) +
             " bytes long, neither a two-operator one (14) nor a four-operator one (25)";
    if (uint64_t(offset) + length > bytes.size())
      return bank_bytes::Beyond("the timbre of entry " + std::to_string(at / kEntrySize + 1), offset + length,
                                bytes.size());
    const uint8_t* t = &bytes[offset];
    BankInstrument instrument;
    ReadTimbreOrderVoice(t + 3, instrument.record);
    if (length == kFourOperatorLength) {
      ReadTimbreOrderVoice(t + 3 + kVoiceSize, instrument.second.record);
      instrument.second.sounds = instrument.second.four_operator = true;
    }
    // A timbre of nothing plays nothing: an unused place.
    instrument.empty = SilentAndUnnamed(instrument);
    if (midi_bank == kDrumBank) {
      instrument.record[kPercussionNoteByte] = t[2];
      instrument.drum = true;
      instrument.drum_key = program;
      drums[program] = instrument;
    } else {
      instrument.record[kTransposeByte] = t[2];
      const size_t slot = size_t(midi_bank) * kSlots + program;
      if (melodic.size() <= slot) {
        // Melodic banks between the ones used stay as unused places.
        BankInstrument unused;
        unused.empty = true;
        melodic.resize((slot / kSlots + 1) * kSlots, unused);
      }
      melodic[slot] = instrument;
    }
  }
  bank.instruments = std::move(melodic);
  bank.instruments.insert(bank.instruments.end(), drums.begin(), drums.end());
  return "";
}

}  // namespace

const BankFormat kAilFormat{
    "ad",       "Miles/AIL timbre library (AD)",
    ".ad",      "byte 12: a melodic instrument's transpose; byte 13: the note a drum sounds",
    Recognises, Read,
    nullptr,    nullptr,
    0,
};

const BankFormat kAilOpl3Format{
    "opl",      "Miles/AIL timbre library for OPL3 (OPL)",
    ".opl",     "byte 12: a melodic instrument's transpose; byte 13: the note a drum sounds",
    Recognises, Read,
    nullptr,    nullptr,
    0,
};
