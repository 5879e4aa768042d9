// OPL3 Bank Editor's single instruments (OPLI), read and written.

#include "tools/bank/formats/opli_format.h"

#include <algorithm>

#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/wopl_entry.h"
#include "tools/bank/formats/write_losses.h"
#include "tools/common/counted.h"

namespace {

constexpr char kSignature[] = "WOPL3-INST";  // and its zero: 11 bytes
constexpr size_t kSignatureSize = 11;
constexpr size_t kHeaderSize = 14;
constexpr size_t kFileSize = kHeaderSize + kWoplOldEntrySize;
constexpr uint16_t kNewestVersion = 3;
constexpr uint16_t kWrittenVersion = 2;

bool Recognises(const std::vector<uint8_t>& bytes) {
  return bank_bytes::HasBytesAt(bytes, 0, kSignature, kSignatureSize);
}

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  if (!Recognises(bytes)) return "no OPLI signature (\"WOPL3-INST\" and a zero) at its start";
  if (bytes.size() < kFileSize)
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than an OPLI instrument (76 bytes)";
  const uint16_t version = bank_bytes::Le16(&bytes[11]);
  if (version > kNewestVersion) return "version " + std::to_string(version) + ", newer than the newest known (3)";
  BankInstrument instrument;
  ReadWoplEntry(&bytes[kHeaderSize], false, instrument);
  instrument.drum = bytes[13] != 0;
  bank.instruments.push_back(instrument);
  if (bytes.size() > kFileSize)
    bank.notes.push_back(tools::Counted(bytes.size() - kFileSize, "byte") + " behind the instrument, not read");
  return "";
}

std::string Write(const std::vector<BankInstrument>& instruments, std::vector<uint8_t>& bytes,
                  std::vector<std::string>& lost) {
  std::vector<size_t> used;
  for (size_t i = 0; i < instruments.size(); ++i)
    if (!instruments[i].empty) used.push_back(i);
  if (used.size() != 1)
    return "an OPLI file holds one instrument, not " + std::to_string(used.size()) +
           " (name one: FILE:INDEX or FILE:NAME)";
  bytes.assign(kFileSize, 0);
  std::copy_n(kSignature, kSignatureSize, bytes.begin());
  bank_bytes::PutLe16(bytes, 11, kWrittenVersion);
  const BankInstrument& instrument = instruments[used[0]];
  bytes[13] = instrument.drum ? 1 : 0;
  if (instrument.drum && instrument.drum_key >= 0)
    lost.push_back(InstrumentLabel(0, instrument) + ": a drum for key " + std::to_string(instrument.drum_key) +
                   "; an OPLI keeps that it is a drum, not its key");
  // The index of one instrument is its file's: lines name it 1.
  WriteWoplEntry(instrument, 0, &bytes[kHeaderSize], lost);
  // A file of one blank entry would hold no instrument at all.
  if (bytes[kHeaderSize + kWoplFlags] & kWoplBlank)
    return "an OPLI of instrument " + std::to_string(used[0] + 1) + " would hold nothing: it has no name and no sound";
  return "";
}

}  // namespace

const BankFormat kOpliFormat{
    "opli",
    "OPL3 Bank Editor instrument (OPLI)",
    ".opli",
    "byte 12: the note offset (signed); byte 13: the percussion key a drum sounds",
    Recognises,
    Read,
    Write,
    nullptr,
    kKeepsSecondVoices | kKeepsVelocityOffsets,
};
