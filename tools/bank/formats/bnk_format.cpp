// AdLib instrument banks (BNK), read and written.

#include "tools/bank/formats/bnk_format.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "song/instrument_fields.h"
#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/short_names.h"
#include "tools/bank/formats/write_losses.h"
#include "tools/bank/instrument_names.h"
#include "tools/common/counted.h"

namespace {

constexpr size_t kHeaderSize = 28;
constexpr size_t kNameEntrySize = 12;
constexpr size_t kNameSize = 9;
constexpr size_t kDataSize = 30;
constexpr char kSignature[] = "ADLIB-";

// One operator: 13 bytes, one field each.
enum OperatorByte {
  kKsl,
  kMultiplier,
  kFeedback,
  kAttack,
  kSustain,
  kSustaining,
  kDecay,
  kRelease,
  kLevel,
  kTremolo,
  kVibrato,
  kKeytime,
  kConnection,
  kOperatorBytes
};
constexpr size_t kModulatorAt = 2;
constexpr size_t kCarrierAt = kModulatorAt + kOperatorBytes;
constexpr size_t kWaveAt = kCarrierAt + kOperatorBytes;

bool Recognises(const std::vector<uint8_t>& bytes) { return bank_bytes::HasBytesAt(bytes, 2, kSignature, 6); }

// Counts field values wider than their register bits (their top bits are
// dropped, and the bank says so once).
struct Narrowing {
  int count = 0;
  uint8_t Take(uint8_t value, int width) {
    const uint8_t mask = uint8_t((1u << width) - 1);
    if (value & ~mask) ++count;
    return uint8_t(value & mask);
  }
};

// One operator's two record bytes pairs (character, level, attack/decay,
// sustain/release) from its 13 fields; op is 0 for the modulator.
void ReadOperator(const uint8_t* f, int op, InstrumentRecord& record, Narrowing& n) {
  record[size_t(kModulatorCharacter + op)] =
      uint8_t(n.Take(f[kTremolo], 1) << 7 | n.Take(f[kVibrato], 1) << 6 | n.Take(f[kSustaining], 1) << 5 |
              n.Take(f[kKeytime], 1) << 4 | n.Take(f[kMultiplier], 4));
  record[size_t(kModulatorLevel + op)] = uint8_t(n.Take(f[kKsl], 2) << 6 | n.Take(f[kLevel], 6));
  record[size_t(kModulatorAttackDecay + op)] = uint8_t(n.Take(f[kAttack], 4) << 4 | n.Take(f[kDecay], 4));
  record[size_t(kModulatorSustainRelease + op)] = uint8_t(n.Take(f[kSustain], 4) << 4 | n.Take(f[kRelease], 4));
}

void WriteOperator(const InstrumentRecord& record, int op, uint8_t* f) {
  const uint8_t character = record[size_t(kModulatorCharacter + op)];
  const uint8_t level = record[size_t(kModulatorLevel + op)];
  f[kTremolo] = BitField(character, 7, 1);
  f[kVibrato] = BitField(character, 6, 1);
  f[kSustaining] = BitField(character, 5, 1);
  f[kKeytime] = BitField(character, 4, 1);
  f[kMultiplier] = BitField(character, 0, 4);
  f[kKsl] = BitField(level, 6, 2);
  f[kLevel] = BitField(level, 0, 6);
  f[kAttack] = BitField(record[size_t(kModulatorAttackDecay + op)], 4, 4);
  f[kDecay] = BitField(record[size_t(kModulatorAttackDecay + op)], 0, 4);
  f[kSustain] = BitField(record[size_t(kModulatorSustainRelease + op)], 4, 4);
  f[kRelease] = BitField(record[size_t(kModulatorSustainRelease + op)], 0, 4);
}

struct NameEntry {
  uint16_t index;
  uint8_t flag;
  std::string name;
};

// HMI keeps its melodic instruments and its drums in banks of their own,
// alike but for what the flag byte means: a drum's note, in a drum bank.
std::string ReadAs(const std::vector<uint8_t>& bytes, bool drums, InstrumentBank& bank) {
  if (!Recognises(bytes)) return "no AdLib bank signature (\"ADLIB-\" at byte 2)";
  if (bytes.size() < kHeaderSize)
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than a BNK header (28 bytes)";
  const bool hmi = bytes[0] == 0 && bytes[1] == 0;
  const uint16_t entries = bank_bytes::Le16(&bytes[10]);
  const uint32_t names_at = bank_bytes::Le32(&bytes[12]);
  const uint32_t data_at = bank_bytes::Le32(&bytes[16]);
  const uint64_t names_end = uint64_t(names_at) + uint64_t(entries) * kNameEntrySize;
  if (names_end > bytes.size())
    return bank_bytes::Beyond("the list of " + std::to_string(entries) + " names at byte " + std::to_string(names_at),
                              size_t(names_end), bytes.size());
  if (drums && !hmi) return "version 1.0, not HMI's variant (0.0), whose drum banks --drums reads";
  if (hmi)
    bank.remarks.push_back(drums ? "version 0.0: an HMI drum bank (the flag byte is a drum's note)"
                                 : "version 0.0: an HMI melodic bank (--drums reads a drum bank)");

  std::vector<NameEntry> used;
  for (uint16_t i = 0; i < entries; ++i) {
    const uint8_t* e = bytes.data() + names_at + size_t(i) * kNameEntrySize;
    NameEntry entry{bank_bytes::Le16(e), e[2], bank_bytes::ReadName(e + 3, kNameSize)};
    const uint64_t end = uint64_t(data_at) + (uint64_t(entry.index) + 1) * kDataSize;
    if (end > bytes.size())
      return bank_bytes::Beyond("instrument \"" + bank_bytes::PrintableName(entry.name) + "\" (data entry " +
                                    std::to_string(entry.index) + ")",
                                size_t(end), bytes.size());
    if (hmi || entry.flag) used.push_back(entry);
  }
  if (!hmi && used.size() != entries)
    bank.notes.push_back(tools::Counted(entries - used.size(), "name entry", "name entries") +
                         " marked unused, not read");
  // The instruments in the order of their data, as the bank was built;
  // the name list is sorted by name only for the lookup.
  std::stable_sort(used.begin(), used.end(), [](const NameEntry& a, const NameEntry& b) { return a.index < b.index; });

  Narrowing narrowing;
  for (const NameEntry& entry : used) {
    const uint8_t* d = bytes.data() + data_at + size_t(entry.index) * kDataSize;
    BankInstrument instrument;
    instrument.name = entry.name;
    InstrumentRecord& r = instrument.record;
    ReadOperator(d + kModulatorAt, kModulator, r, narrowing);
    ReadOperator(d + kCarrierAt, kCarrier, r, narrowing);
    r[kModulatorWaveform] = narrowing.Take(d[kWaveAt], 2);
    r[kCarrierWaveform] = narrowing.Take(d[kWaveAt + 1], 2);
    // The bank's connection is 1 for FM, the chip's 0; HMI keeps the chip's.
    const uint8_t connection = d[kModulatorAt + kConnection];
    const bool additive = hmi ? connection != 0 : connection == 0;
    r[kFeedbackConnection] = uint8_t(narrowing.Take(d[kModulatorAt + kFeedback], 3) << 1 | (additive ? 1 : 0));
    if (drums) {
      r[kPercussionNoteByte] = entry.flag;
      instrument.drum = true;
    } else if (hmi && entry.flag) {
      instrument.beyond_record.push_back("flag byte " + std::to_string(entry.flag) +
                                         " (a drum's note, were it an HMI drum bank: --drums)");
    }
    if (d[0] != 0)
      instrument.beyond_record.push_back("percussive mode, rhythm voice " + std::to_string(d[1]) +
                                         " (AdLib's rhythm section, not a melodic voice)");
    bank.instruments.push_back(instrument);
  }
  if (narrowing.count)
    bank.notes.push_back(
        tools::Counted(size_t(narrowing.count), "field") +
        " (operators' and waveforms) held values wider than the chip's; only their low bits were read");
  return "";
}

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) { return ReadAs(bytes, false, bank); }
std::string ReadDrums(const std::vector<uint8_t>& bytes, InstrumentBank& bank) { return ReadAs(bytes, true, bank); }

std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string Write(const std::vector<BankInstrument>& all, std::vector<uint8_t>& bytes, std::vector<std::string>& lost) {
  // A BNK has no unused entries: those of a fixed-size bank are left out.
  std::vector<size_t> kept;
  for (size_t i = 0; i < all.size(); ++i)
    if (!all[i].empty) kept.push_back(i);
  if (kept.size() > 0xFFFF) return "a BNK bank holds 65535 instruments, not " + std::to_string(kept.size());
  const size_t count = kept.size();
  const size_t data_at = kHeaderSize + count * kNameEntrySize;
  bytes.assign(data_at + count * kDataSize, 0);
  bytes[0] = 1;
  bytes[1] = 0;
  std::copy_n(kSignature, 6, bytes.begin() + 2);
  bank_bytes::PutLe16(bytes, 8, uint16_t(count));
  bank_bytes::PutLe16(bytes, 10, uint16_t(count));
  bank_bytes::PutLe32(bytes, 12, uint32_t(kHeaderSize));
  bank_bytes::PutLe32(bytes, 16, uint32_t(data_at));

  // A BNK finds its instruments by name: each has one, and no two alike.
  std::vector<BankInstrument> named = all;
  for (size_t i = 0; i < named.size(); ++i)
    if (named[i].name.empty()) named[i].name = InstrumentStem(int(i));
  const std::vector<std::string> names = ShortNames(named, kNameSize - 1);

  InstrumentRecord held{};
  std::fill_n(held.begin(), 8, 0xFF);
  held[kModulatorWaveform] = held[kCarrierWaveform] = 0x03;
  held[kFeedbackConnection] = 0x0F;
  for (size_t d = 0; d < count; ++d) {
    const size_t i = kept[d];
    const InstrumentRecord& r = all[i].record;
    uint8_t* f = bytes.data() + data_at + d * kDataSize;
    WriteOperator(r, kModulator, f + kModulatorAt);
    WriteOperator(r, kCarrier, f + kCarrierAt);
    f[kModulatorAt + kFeedback] = BitField(r[kFeedbackConnection], 1, 3);
    f[kModulatorAt + kConnection] = (r[kFeedbackConnection] & 1) ? 0 : 1;
    f[kCarrierAt + kConnection] = f[kModulatorAt + kConnection];
    // Cut to the chip's bits as the reader cuts them (the rest is named).
    f[kWaveAt] = r[kModulatorWaveform] & 0x03;
    f[kWaveAt + 1] = r[kCarrierWaveform] & 0x03;
    NoteRecordLosses(i, all[i], held, "a BNK", lost);
    NoteNameCut(i, all[i], names[i], kNameSize - 1, "BNK", lost);
    NoteDrumLoss(i, all[i], "BNK", lost);
  }
  // The name list sorted by name, as the AdLib tools look names up.
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return Lower(names[kept[a]]) < Lower(names[kept[b]]); });
  for (size_t n = 0; n < count; ++n) {
    const size_t at = kHeaderSize + n * kNameEntrySize;
    bank_bytes::PutLe16(bytes, at, uint16_t(order[n]));
    bytes[at + 2] = 1;
    bank_bytes::PutName(bytes, at + 3, kNameSize, true, names[kept[order[n]]]);
  }
  return "";
}

}  // namespace

const BankFormat kBnkFormat{
    "bnk",      "AdLib instrument bank (BNK)",
    ".bnk",     "nothing (an HMI drum bank's notes, read with --drums, go into byte 13, the percussion note)",
    Recognises, Read,
    Write,      nullptr,
    0,
};

// Not among the formats a file is known by: --drums asks for it.
const BankFormat kHmiDrumBnkFormat{
    "bnk",      "HMI drum bank (BNK)",
    ".bnk",     "byte 13: the note a drum sounds (the flag byte)",
    Recognises, ReadDrums,
    Write,      nullptr,
    0,
};
