// AdLib instrument banks (BNK), read and written.

#include "tools/bank/formats/bnk_format.h"

#include <algorithm>
#include <numeric>

#include "song/instrument_fields.h"
#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/short_names.h"
#include "tools/bank/formats/write_losses.h"
#include "tools/bank/instrument_names.h"
#include "tools/common/counted.h"
#include "tools/common/text_case.h"

namespace {

// The header: a version (1.0, or HMI's 0.0), the signature, the number
// of instruments used and of name entries, where the names and the data
// start.
constexpr size_t kHeaderSize = 28;
constexpr size_t kMajorVersionAt = 0;
constexpr size_t kMinorVersionAt = 1;
constexpr size_t kSignatureAt = 2;
constexpr size_t kUsedEntriesAt = 8;
constexpr size_t kNameEntriesAt = 10;
constexpr size_t kNamesOffsetAt = 12;
constexpr size_t kDataOffsetAt = 16;
// A name entry: the index of its data, a flag (used, or HMI's drum note)
// and the name.
constexpr size_t kNameEntrySize = 12;
constexpr size_t kNameEntryIndexAt = 0;
constexpr size_t kNameEntryFlagAt = 2;
constexpr size_t kNameEntryNameAt = 3;
constexpr size_t kNameSize = 9;
// A data entry: percussive mode and its voice, the two operators and
// their waveforms.
constexpr size_t kDataSize = 30;
constexpr size_t kPercussiveAt = 0;
constexpr size_t kRhythmVoiceAt = 1;
constexpr char kSignature[] = "ADLIB-";

// One operator: 13 bytes, one field each. The feedback and the connection
// are the voice's, and the modulator's bytes hold them.
constexpr size_t kOperatorBytes = 13;
constexpr size_t kFeedbackAt = 2;
constexpr size_t kConnectionAt = 12;
struct OperatorByte {
  size_t at;
  const InstrumentField* field;
};
constexpr OperatorByte kOperatorFieldBytes[] = {
    {0, &kScalingField},    {1, &kMultiplierField}, {3, &kAttackField},   {4, &kSustainField},
    {5, &kSustainingField}, {6, &kDecayField},      {7, &kReleaseField},  {8, &kLevelField},
    {9, &kTremoloField},    {10, &kVibratoField},   {11, &kKeytimeField},
};
constexpr size_t kModulatorAt = 2;
constexpr size_t kCarrierAt = kModulatorAt + kOperatorBytes;
constexpr size_t kWaveAt = kCarrierAt + kOperatorBytes;

bool Recognises(const std::vector<uint8_t>& bytes) {
  return bank_bytes::HasBytesAt(bytes, kSignatureAt, kSignature, 6);
}

// Counts field values wider than their register bits (their top bits are
// dropped, and the bank says so once).
struct Narrowing {
  int count = 0;
  uint8_t Take(uint8_t value, const InstrumentField& field) {
    if (value & ~FieldMaximum(field)) ++count;
    return uint8_t(value & FieldMaximum(field));
  }
};

// One operator's fields into the record's places for op (0 the modulator).
void ReadOperator(const uint8_t* f, int op, InstrumentRecord& record, Narrowing& n) {
  for (const OperatorByte& b : kOperatorFieldBytes)
    record = WithOperatorValue(record, *b.field, op, n.Take(f[b.at], *b.field));
}

void WriteOperator(const InstrumentRecord& record, int op, uint8_t* f) {
  for (const OperatorByte& b : kOperatorFieldBytes) f[b.at] = OperatorValue(record.data(), *b.field, op);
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
  const bool hmi = bytes[kMajorVersionAt] == 0 && bytes[kMinorVersionAt] == 0;
  const uint16_t entries = bank_bytes::Le16(&bytes[kNameEntriesAt]);
  const uint32_t names_at = bank_bytes::Le32(&bytes[kNamesOffsetAt]);
  const uint32_t data_at = bank_bytes::Le32(&bytes[kDataOffsetAt]);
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
    NameEntry entry{bank_bytes::Le16(e + kNameEntryIndexAt), e[kNameEntryFlagAt],
                    bank_bytes::ReadName(e + kNameEntryNameAt, kNameSize)};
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
    for (int op : {kModulator, kCarrier})
      r = WithOperatorValue(r, kWaveformField, op, narrowing.Take(d[kWaveAt + size_t(op)], kWaveformField));
    // The bank's connection is 1 for FM, the chip's 0; HMI keeps the chip's.
    const uint8_t connection = d[kModulatorAt + kConnectionAt];
    const bool additive = hmi ? connection != 0 : connection == 0;
    r = WithFieldValue(r, kFeedbackField, narrowing.Take(d[kModulatorAt + kFeedbackAt], kFeedbackField));
    r = WithFieldValue(r, kConnectionField, additive ? 1 : 0);
    if (drums) {
      r[kPercussionNoteByte] = entry.flag;
      instrument.drum = true;
    } else if (hmi && entry.flag) {
      instrument.beyond_record.push_back("flag byte " + std::to_string(entry.flag) +
                                         " (a drum's note, were it an HMI drum bank: --drums)");
    }
    if (d[kPercussiveAt] != 0)
      instrument.beyond_record.push_back("percussive mode, rhythm voice " + std::to_string(d[kRhythmVoiceAt]) +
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

std::string Write(const std::vector<BankInstrument>& all, std::vector<uint8_t>& bytes, std::vector<std::string>& lost) {
  // A BNK has no unused entries: those of a fixed-size bank are left out.
  std::vector<size_t> kept;
  for (size_t i = 0; i < all.size(); ++i)
    if (!all[i].empty) kept.push_back(i);
  if (kept.size() > 0xFFFF) return "a BNK bank holds 65535 instruments, not " + std::to_string(kept.size());
  const size_t count = kept.size();
  const size_t data_at = kHeaderSize + count * kNameEntrySize;
  bytes.assign(data_at + count * kDataSize, 0);
  bytes[kMajorVersionAt] = 1;
  bytes[kMinorVersionAt] = 0;
  std::copy_n(kSignature, 6, bytes.begin() + kSignatureAt);
  bank_bytes::PutLe16(bytes, kUsedEntriesAt, uint16_t(count));
  bank_bytes::PutLe16(bytes, kNameEntriesAt, uint16_t(count));
  bank_bytes::PutLe32(bytes, kNamesOffsetAt, uint32_t(kHeaderSize));
  bank_bytes::PutLe32(bytes, kDataOffsetAt, uint32_t(data_at));

  // A BNK finds its instruments by name: each has one, and no two alike.
  std::vector<BankInstrument> named = all;
  for (size_t i = 0; i < named.size(); ++i)
    if (named[i].name.empty()) named[i].name = InstrumentStem(int(i));
  const std::vector<std::string> names = ShortNames(named, kNameSize - 1);

  // A BNK has a place for every interpreted field and for nothing else.
  const InstrumentRecord held = InterpretedBits();
  for (size_t d = 0; d < count; ++d) {
    const size_t i = kept[d];
    const InstrumentRecord& r = all[i].record;
    uint8_t* f = bytes.data() + data_at + d * kDataSize;
    WriteOperator(r, kModulator, f + kModulatorAt);
    WriteOperator(r, kCarrier, f + kCarrierAt);
    f[kModulatorAt + kFeedbackAt] = FieldValue(r.data(), kFeedbackField);
    f[kModulatorAt + kConnectionAt] = FieldValue(r.data(), kConnectionField) ? 0 : 1;
    f[kCarrierAt + kConnectionAt] = f[kModulatorAt + kConnectionAt];
    // Cut to the chip's bits as the reader cuts them (the rest is named).
    for (int op : {kModulator, kCarrier}) f[kWaveAt + size_t(op)] = OperatorValue(r.data(), kWaveformField, op);
    NoteRecordLosses(i, all[i], held, "a BNK", lost);
    NoteNameCut(i, named[i], names[i], kNameSize - 1, "BNK", lost);
    NoteDrumLoss(i, all[i], "BNK", lost);
  }
  // The name list sorted by name, as the AdLib tools look names up.
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return tools::CompareIgnoringCase(names[kept[a]], names[kept[b]]) < 0; });
  for (size_t n = 0; n < count; ++n) {
    const size_t at = kHeaderSize + n * kNameEntrySize;
    bank_bytes::PutLe16(bytes, at + kNameEntryIndexAt, uint16_t(order[n]));
    bytes[at + kNameEntryFlagAt] = 1;
    bank_bytes::PutName(bytes, at + kNameEntryNameAt, kNameSize, true, names[kept[order[n]]]);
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
