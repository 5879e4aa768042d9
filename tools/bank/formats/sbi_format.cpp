// SBI files of one instrument, read and written.

#include "tools/bank/formats/sbi_format.h"

#include <algorithm>

#include "song/song_layout.h"
#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/short_names.h"
#include "tools/bank/formats/write_losses.h"
#include "tools/common/counted.h"

namespace {

// The editor's Save: byte 4 the name's length, the name, "Kel" at 13-15.
constexpr int kSaveNameRoom = 8;
constexpr int kSaveMarkStart = 13;

bool Recognises(const std::vector<uint8_t>& bytes) {
  return bank_bytes::HasBytesAt(bytes, 0, kSbiSignature.data(), kSbiSignature.size());
}

bool SavedByTheEditor(const std::vector<uint8_t>& bytes) {
  const uint8_t length = bytes[kSbiNameStart];
  return length >= 1 && length <= kMaxFileNameLength && bytes[kSaveMarkStart] == 'K' &&
         bytes[kSaveMarkStart + 1] == 'e' && bytes[kSaveMarkStart + 2] == 'l';
}

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  if (std::string error = CheckSbiFile(bytes); !error.empty()) return error;
  BankInstrument instrument;
  if (SavedByTheEditor(bytes)) {
    const size_t length = std::min<size_t>(bytes[kSbiNameStart], kSaveNameRoom);
    instrument.name.assign(bytes.begin() + kSbiNameStart + 1, bytes.begin() + kSbiNameStart + 1 + long(length));
  } else {
    instrument.name = bank_bytes::ReadName(bytes.data() + kSbiNameStart, kSbiNameFieldSize);
  }
  std::copy_n(bytes.begin() + kSbiInstrumentStart, kInstrumentRecordSize, instrument.record.begin());
  if (bytes.size() > size_t(kSbiRecordSize))
    bank.notes.push_back(tools::Counted(bytes.size() - kSbiRecordSize, "byte") + " behind the instrument, not read");
  bank.instruments.push_back(instrument);
  return "";
}

std::string Write(const std::vector<BankInstrument>& instruments, std::vector<uint8_t>& bytes,
                  std::vector<std::string>& lost) {
  // A bank of one used entry (an IBK of one instrument) gives that one.
  std::vector<const BankInstrument*> used;
  for (const BankInstrument& instrument : instruments)
    if (!instrument.empty) used.push_back(&instrument);
  if (used.size() != 1)
    return "an SBI file holds one instrument, not " + std::to_string(used.size()) +
           " (name one: FILE:INDEX or FILE:NAME)";
  const BankInstrument& instrument = *used[0];
  bytes.assign(kSbiRecordSize, 0);
  std::copy(kSbiSignature.begin(), kSbiSignature.end(), bytes.begin());
  const std::string name = CutName(instrument.name, kSbiNameFieldSize - 1);
  bank_bytes::PutName(bytes, kSbiNameStart, kSbiNameFieldSize, true, name);
  NoteNameCut(0, instrument, name, kSbiNameFieldSize - 1, "SBI", lost);
  NoteDrumLoss(0, instrument, "SBI", lost);
  std::copy(instrument.record.begin(), instrument.record.end(), bytes.begin() + kSbiInstrumentStart);
  return "";
}

}  // namespace

const BankFormat kSbiFormat{
    "sbi",
    "Sound Blaster instrument (SBI)",
    ".sbi",
    "transpose and percussion note where the player reads them (SBTimbre's use of the record's spare bytes)",
    Recognises,
    Read,
    Write,
    nullptr,
    0,
};
