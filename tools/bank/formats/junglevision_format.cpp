// Junglevision patch banks, read.

#include "tools/bank/formats/junglevision_format.h"

#include <algorithm>

#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/second_voice.h"
#include "tools/bank/formats/timbre_order_voice.h"
#include "tools/common/counted.h"

namespace {

constexpr char kSignature[] = "Junglevision Patch File\x1A";  // then zeros to byte 32
constexpr size_t kSignatureField = 32;
constexpr size_t kHeaderSize = kSignatureField + 4 * 2;
constexpr size_t kEntrySize = 24;
constexpr size_t kVoiceSize = 11;
constexpr size_t kSlots = 128;

// By the signature and the zeros after it that the file holds: a file cut
// short of its header is known, and refused as short.
bool Recognises(const std::vector<uint8_t>& bytes) {
  if (!bank_bytes::HasBytesAt(bytes, 0, kSignature, sizeof kSignature - 1)) return false;
  const size_t zeros_end = std::min(bytes.size(), kSignatureField);
  return std::all_of(bytes.begin() + long(sizeof kSignature - 1), bytes.begin() + long(zeros_end),
                     [](uint8_t b) { return b == 0; });
}

BankInstrument ReadEntry(const uint8_t* e) {
  BankInstrument instrument;
  ReadTimbreOrderVoice(e + 2, instrument.record);
  instrument.record[kPercussionNoteByte] = e[1];
  // Operators 3-4 are kept whether they sound or not, as a WOPL keeps them.
  ReadTimbreOrderVoice(e + 2 + kVoiceSize, instrument.second.record);
  instrument.second.sounds = instrument.second.four_operator = e[0] == 1;
  if (e[0] > 1)
    instrument.beyond_record.push_back("operator mode " + std::to_string(e[0]) +
                                       " (neither 0, two operators, nor 1, four)");
  instrument.empty = SilentAndUnnamed(instrument);
  return instrument;
}

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  if (!Recognises(bytes)) return "no Junglevision signature (\"Junglevision Patch File\" 1Ah and zeros) at its start";
  if (bytes.size() < kHeaderSize)
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than a Junglevision header (40 bytes)";
  const size_t melodic = bank_bytes::Le16(&bytes[32]), drums = bank_bytes::Le16(&bytes[34]);
  const size_t first_program = bank_bytes::Le16(&bytes[36]), first_key = bank_bytes::Le16(&bytes[38]);
  if (first_program + melodic > kSlots)
    return "the melodic instruments' programs " + std::to_string(first_program) + "-" +
           std::to_string(first_program + melodic - 1) + " go past 127";
  if (first_key + drums > kSlots)
    return "the drums' keys " + std::to_string(first_key) + "-" + std::to_string(first_key + drums - 1) +
           " go past 127";
  const size_t end = kHeaderSize + (melodic + drums) * kEntrySize;
  if (bytes.size() < end)
    return bank_bytes::Beyond(tools::Counted(melodic + drums, "instrument") + " of 24 bytes", end, bytes.size());

  BankInstrument unused;
  unused.empty = true;
  bank.instruments.assign(2 * kSlots, unused);
  for (size_t key = 0; key < kSlots; ++key) {
    bank.instruments[kSlots + key].drum = true;
    bank.instruments[kSlots + key].drum_key = int(key);
  }
  for (size_t i = 0; i < melodic + drums; ++i) {
    BankInstrument instrument = ReadEntry(&bytes[kHeaderSize + i * kEntrySize]);
    if (i < melodic) {
      bank.instruments[first_program + i] = instrument;
    } else {
      const size_t key = first_key + (i - melodic);
      instrument.drum = true;
      instrument.drum_key = int(key);
      bank.instruments[kSlots + key] = instrument;
    }
  }
  if (bytes.size() > end)
    bank.notes.push_back(tools::Counted(bytes.size() - end, "byte") + " behind the instruments, not read");
  return "";
}

}  // namespace

const BankFormat kJunglevisionFormat{
    "op3",      "Junglevision patch bank (OP3)",
    ".op3",     "byte 13: the note a drum sounds (a melodic instrument's note byte too, as the file holds it)",
    Recognises, Read,
    nullptr,    nullptr,
    0,
};
