// WOPL banks, read and written.

#include "tools/bank/formats/wopl_format.h"

#include <algorithm>

#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/wopl_entry.h"
#include "tools/bank/formats/write_losses.h"
#include "tools/common/counted.h"

namespace {

constexpr char kSignature[] = "WOPL3-BANK";  // and its zero: 11 bytes
constexpr size_t kSignatureSize = 11;
// The header: the signature, the version (little-endian), the numbers of
// melodic and of percussion banks (big-endian, as every number after it),
// the chip's flags and the volume model.
constexpr size_t kHeaderSize = 19;
constexpr size_t kVersionAt = 11;
constexpr size_t kMelodicBanksAt = 13;
constexpr size_t kPercussionBanksAt = 15;
constexpr size_t kChipFlagsAt = 17;
constexpr size_t kVolumeModelAt = 18;
constexpr uint16_t kNewestVersion = 3;
constexpr size_t kBankMetaSize = 34;
constexpr size_t kBankSlots = 128;
constexpr size_t kNameSize = 32;
constexpr size_t kLsbAt = 32;  // in a bank's 34 bytes, behind its name
constexpr size_t kMsbAt = 33;

bool Recognises(const std::vector<uint8_t>& bytes) {
  return bank_bytes::HasBytesAt(bytes, 0, kSignature, kSignatureSize);
}

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  if (!Recognises(bytes)) return "no WOPL signature (\"WOPL3-BANK\" and a zero) at its start";
  if (bytes.size() < kHeaderSize)
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than a WOPL header (19 bytes)";
  const uint16_t version = bank_bytes::Le16(&bytes[kVersionAt]);
  if (version > kNewestVersion) return "version " + std::to_string(version) + ", newer than the newest known (3)";
  const size_t melodic = bank_bytes::Be16(&bytes[kMelodicBanksAt]);
  const size_t percussion = bank_bytes::Be16(&bytes[kPercussionBanksAt]);
  const size_t banks = melodic + percussion;
  bank.settings.chip_flags = bytes[kChipFlagsAt];
  bank.settings.volume_model = bytes[kVolumeModelAt];
  bank.settings.melodic_banks.resize(melodic);
  bank.settings.percussion_banks.resize(percussion);
  size_t at = kHeaderSize;
  if (version >= 2) {
    if (at + banks * kBankMetaSize > bytes.size())
      return bank_bytes::Beyond("the names of " + std::to_string(banks) + " banks", at + banks * kBankMetaSize,
                                bytes.size());
    for (size_t b = 0; b < banks; ++b, at += kBankMetaSize) {
      MidiBank& midi = b < melodic ? bank.settings.melodic_banks[b] : bank.settings.percussion_banks[b - melodic];
      midi.name = bank_bytes::ReadName(&bytes[at], kNameSize);
      midi.lsb = bytes[at + kLsbAt];
      midi.msb = bytes[at + kMsbAt];
    }
  }
  const size_t size = version >= 3 ? kWoplEntrySize : kWoplOldEntrySize;
  const size_t end = at + banks * kBankSlots * size;
  if (end > bytes.size())
    return bank_bytes::Beyond(std::to_string(banks) + " banks of 128 instruments", end, bytes.size());
  for (size_t i = 0; i < banks * kBankSlots; ++i, at += size) {
    BankInstrument instrument;
    ReadWoplEntry(&bytes[at], version >= 3, instrument);
    if (i >= melodic * kBankSlots) {
      instrument.drum = true;
      instrument.drum_key = int(i % kBankSlots);
    }
    bank.instruments.push_back(instrument);
  }
  if (end < bytes.size())
    bank.notes.push_back(tools::Counted(bytes.size() - end, "byte") + " behind the banks, not read");
  return "";
}

// Where each instrument goes: melodic ones one after another, drums at
// their key in the first percussion bank where it is free.
struct Layout {
  std::vector<std::vector<int>> melodic, percussion;  // slot -> instrument, -1 blank
};

void Place(std::vector<std::vector<int>>& banks, size_t from_slot, int instrument, bool at_key) {
  for (size_t b = 0;; ++b) {
    if (b == banks.size()) banks.emplace_back(kBankSlots, -1);
    if (at_key) {
      if (banks[b][from_slot] < 0) {
        banks[b][from_slot] = instrument;
        return;
      }
      continue;
    }
    for (size_t s = 0; s < kBankSlots; ++s)
      if (banks[b][s] < 0) {
        banks[b][s] = instrument;
        return;
      }
  }
}

std::string Write(const std::vector<BankInstrument>& all, std::vector<uint8_t>& bytes, std::vector<std::string>& lost) {
  Layout layout;
  size_t next_melodic = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].drum) {
      Place(layout.percussion, all[i].drum_key >= 0 ? size_t(all[i].drum_key) % kBankSlots : 0, int(i),
            all[i].drum_key >= 0);
    } else {
      // Melodic instruments keep their places, unused ones included.
      if (next_melodic / kBankSlots == layout.melodic.size()) layout.melodic.emplace_back(kBankSlots, -1);
      layout.melodic[next_melodic / kBankSlots][next_melodic % kBankSlots] = int(i);
      ++next_melodic;
    }
  }
  // Readers want at least one bank of each kind.
  if (layout.melodic.empty()) layout.melodic.emplace_back(kBankSlots, -1);
  if (layout.percussion.empty()) layout.percussion.emplace_back(kBankSlots, -1);
  if (layout.melodic.size() + layout.percussion.size() > 0xFFFF) return "too many instruments for a WOPL bank";
  const size_t banks = layout.melodic.size() + layout.percussion.size();
  bytes.assign(kHeaderSize + banks * kBankMetaSize + banks * kBankSlots * kWoplEntrySize, 0);
  std::copy_n(kSignature, kSignatureSize, bytes.begin());
  bank_bytes::PutLe16(bytes, kVersionAt, kNewestVersion);
  bank_bytes::PutBe16(bytes, kMelodicBanksAt, uint16_t(layout.melodic.size()));
  bank_bytes::PutBe16(bytes, kPercussionBanksAt, uint16_t(layout.percussion.size()));
  // Without settings, bank names stay empty and bank b answers MIDI bank
  // 0/b (its LSB).
  for (size_t b = 0; b < layout.melodic.size(); ++b) bytes[kHeaderSize + b * kBankMetaSize + kLsbAt] = uint8_t(b);
  for (size_t b = 0; b < layout.percussion.size(); ++b)
    bytes[kHeaderSize + (layout.melodic.size() + b) * kBankMetaSize + kLsbAt] = uint8_t(b);

  size_t at = kHeaderSize + banks * kBankMetaSize;
  for (const auto* group : {&layout.melodic, &layout.percussion})
    for (const std::vector<int>& bank : *group)
      for (int index : bank) {
        uint8_t* e = &bytes[at];
        at += kWoplEntrySize;
        if (index < 0) {
          e[kWoplFlags] = kWoplBlank;
        } else {
          WriteWoplEntry(all[size_t(index)], size_t(index), e, lost);
        }
      }
  return "";
}

// The settings read from a WOPL, each bank's where the written file has
// that bank.
void PutSettings(const BankSettings& settings, std::vector<uint8_t>& bytes) {
  bytes[kChipFlagsAt] = settings.chip_flags;
  bytes[kVolumeModelAt] = settings.volume_model;
  const size_t melodic = bank_bytes::Be16(&bytes[kMelodicBanksAt]);
  const size_t percussion = bank_bytes::Be16(&bytes[kPercussionBanksAt]);
  auto put = [&](const std::vector<MidiBank>& from, size_t count, size_t first) {
    for (size_t b = 0; b < std::min(count, from.size()); ++b) {
      const size_t at = kHeaderSize + (first + b) * kBankMetaSize;
      bank_bytes::PutName(bytes, at, kNameSize, false, from[b].name);
      bytes[at + kLsbAt] = from[b].lsb;
      bytes[at + kMsbAt] = from[b].msb;
    }
  };
  put(settings.melodic_banks, melodic, 0);
  put(settings.percussion_banks, percussion, melodic);
}

}  // namespace

const BankFormat kWoplFormat{
    "wopl",
    "OPL3 Bank Editor bank (WOPL)",
    ".wopl",
    "byte 12: the note offset (signed); byte 13: the percussion key a drum sounds",
    Recognises,
    Read,
    Write,
    PutSettings,
    kKeepsSecondVoices | kKeepsVelocityOffsets,
};
