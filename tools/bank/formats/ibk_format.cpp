// IBK instrument banks, read and written.

#include "tools/bank/formats/ibk_format.h"

#include <algorithm>

#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/short_names.h"
#include "tools/bank/formats/write_losses.h"
#include "tools/bank/instrument_names.h"
#include "tools/common/counted.h"

namespace {

constexpr uint8_t kSignature[4] = {'I', 'B', 'K', 0x1A};
constexpr size_t kNamesStart = 4 + size_t(kIbkEntries) * kInstrumentRecordSize;

bool Recognises(const std::vector<uint8_t>& bytes) { return bank_bytes::HasBytesAt(bytes, 0, kSignature, 4); }

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  if (!Recognises(bytes)) return "no IBK signature (49 42 4B 1A) at its start";
  if (bytes.size() < size_t(kIbkSize))
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than an IBK bank (" +
           std::to_string(kIbkSize) + " bytes)";
  for (int i = 0; i < kIbkEntries; ++i) {
    BankInstrument instrument;
    std::copy_n(bytes.begin() + 4 + i * kInstrumentRecordSize, kInstrumentRecordSize, instrument.record.begin());
    instrument.name = bank_bytes::ReadName(bytes.data() + kNamesStart + size_t(i) * kIbkNameSize, kIbkNameSize);
    instrument.empty = instrument.name.empty() && std::all_of(instrument.record.begin(), instrument.record.end(),
                                                              [](uint8_t b) { return b == 0; });
    bank.instruments.push_back(instrument);
  }
  if (bytes.size() > size_t(kIbkSize))
    bank.notes.push_back(tools::Counted(bytes.size() - kIbkSize, "byte") + " behind the names, not read");
  return "";
}

std::string Write(const std::vector<BankInstrument>& all, std::vector<uint8_t>& bytes, std::vector<std::string>& lost) {
  // A larger bank fits when its unused entries are left out.
  std::vector<BankInstrument> instruments = all;
  if (instruments.size() > size_t(kIbkEntries)) {
    instruments.clear();
    for (const BankInstrument& instrument : all)
      if (!instrument.empty) instruments.push_back(instrument);
    if (instruments.size() > size_t(kIbkEntries))
      return "an IBK bank holds 128 instruments, not " + std::to_string(instruments.size()) +
             " (--melodic takes a General MIDI bank's 128 melodic programs)";
    lost.push_back("the unused entries are left out to fit 128: the instruments are numbered anew");
  }
  // An entry of zero bytes and no name is an unused one: a silent
  // instrument of no name is named for its place, so that it stays.
  for (size_t i = 0; i < instruments.size(); ++i)
    if (!instruments[i].empty && instruments[i].name.empty() && instruments[i].record == InstrumentRecord{})
      instruments[i].name = InstrumentStem(int(i));
  const std::vector<std::string> names = ShortNames(instruments, kIbkNameSize - 1);
  bytes.assign(kIbkSize, 0);
  std::copy_n(kSignature, 4, bytes.begin());
  for (size_t i = 0; i < instruments.size(); ++i) {
    const BankInstrument& instrument = instruments[i];
    if (instrument.empty) continue;
    std::copy(instrument.record.begin(), instrument.record.end(), bytes.begin() + 4 + long(i) * kInstrumentRecordSize);
    bank_bytes::PutName(bytes, kNamesStart + i * kIbkNameSize, kIbkNameSize, true, names[i]);
    NoteNameCut(i, instrument, names[i], kIbkNameSize - 1, "IBK", lost);
    NoteDrumLoss(i, instrument, "IBK", lost);
  }
  return "";
}

}  // namespace

const BankFormat kIbkFormat{
    "ibk",
    "Sound Blaster instrument bank (IBK)",
    ".ibk",
    "transpose and percussion note where the player reads them (SBTimbre's use of the record's spare bytes)",
    Recognises,
    Read,
    Write,
    nullptr,
    0,
};
