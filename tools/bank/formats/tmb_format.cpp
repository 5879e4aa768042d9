// Apogee Sound System timbre banks (TMB), read and written.

#include "tools/bank/formats/tmb_format.h"
#include "tools/common/counted.h"

#include <algorithm>

#include "song/instrument_fields.h"
#include "tools/bank/formats/write_losses.h"

namespace {

constexpr size_t kInstruments = 256;
constexpr size_t kMelodic = 128;
constexpr size_t kEntrySize = 13;
constexpr size_t kFileSize = kInstruments * kEntrySize;

bool Recognises(const std::vector<uint8_t>&) { return false; }

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  if (bytes.size() < kFileSize)
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than a TMB bank (256 instruments of 13 " +
           "bytes, " + std::to_string(kFileSize) + ")";
  for (size_t i = 0; i < kInstruments; ++i) {
    const uint8_t* e = bytes.data() + i * kEntrySize;
    BankInstrument instrument;
    std::copy_n(e, kRegisterByteCount, instrument.record.begin());
    if (i < kMelodic) {
      instrument.record[kTransposeByte] = e[11];
    } else {
      instrument.drum = true;
      instrument.drum_key = int(i - kMelodic);
      instrument.record[kPercussionNoteByte] = e[11];
    }
    instrument.velocity_offset = int8_t(e[12]);
    instrument.empty = std::all_of(e, e + kEntrySize, [](uint8_t b) { return b == 0; });
    bank.instruments.push_back(instrument);
  }
  if (bytes.size() > kFileSize)
    bank.notes.push_back(tools::Counted(bytes.size() - kFileSize, "byte") + " behind the 256 instruments, not read");
  return "";
}

// Melodic instruments take programs 1-128 in their order, drums the
// place of their key.
std::string Write(const std::vector<BankInstrument>& all, std::vector<uint8_t>& bytes, std::vector<std::string>& lost) {
  std::vector<int> slots(kInstruments, -1);
  size_t next_melodic = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!all[i].drum) {
      // Unused places past program 128 lose nothing.
      if (next_melodic == kMelodic) {
        if (all[i].empty) continue;
        return "a TMB bank holds 128 melodic programs; instrument " + std::to_string(i + 1) +
               " lies past them (--melodic takes the first 128)";
      }
      slots[next_melodic++] = int(i);
    } else if (!all[i].empty) {
      if (all[i].drum_key < 0 || all[i].drum_key > 127) {
        lost.push_back(InstrumentLabel(i, all[i]) + ": a drum of no key (a TMB bank places each drum at its key)" +
                       kLeftOut);
        continue;
      }
      const size_t slot = kMelodic + size_t(all[i].drum_key);
      if (slots[slot] >= 0) {
        lost.push_back(InstrumentLabel(i, all[i]) + ": a second drum for key " + std::to_string(all[i].drum_key) +
                       kLeftOut);
        continue;
      }
      slots[slot] = int(i);
    }
  }
  bytes.assign(kFileSize, 0);
  const InstrumentRecord melodic_held = WholeRegisterBytes({kTransposeByte});
  const InstrumentRecord drum_held = WholeRegisterBytes({kPercussionNoteByte});
  size_t named = 0;
  for (size_t s = 0; s < kInstruments; ++s) {
    if (slots[s] < 0 || all[size_t(slots[s])].empty) continue;
    const size_t index = size_t(slots[s]);
    const InstrumentRecord& r = all[index].record;
    uint8_t* e = bytes.data() + s * kEntrySize;
    std::copy_n(r.begin(), kRegisterByteCount, e);
    e[11] = s < kMelodic ? r[kTransposeByte] : r[kPercussionNoteByte];
    e[12] = uint8_t(int8_t(std::clamp(all[index].velocity_offset, -128, 127)));
    NoteRecordLosses(index, all[index], s < kMelodic ? melodic_held : drum_held, "a TMB", lost);
    // Thirteen zeros are how a TMB keeps an unused entry.
    if (std::all_of(e, e + kEntrySize, [](uint8_t b) { return b == 0; }))
      lost.push_back(InstrumentLabel(index, all[index]) + ": nothing a TMB keeps, which reads as an unused entry" +
                     std::string(kLeftOut));
    named += all[index].name.empty() ? 0 : 1;
  }
  // One line for all: a TMB has no names at all.
  if (named) lost.push_back(tools::Counted(named, "name") + " of instruments: a TMB has no place for names");
  return "";
}

}  // namespace

const BankFormat kTmbFormat{
    "tmb",
    "Apogee Sound System timbre bank (TMB)",
    ".tmb",
    "byte 12: a melodic instrument's transpose (signed); byte 13: the note a drum sounds",
    Recognises,
    Read,
    Write,
    nullptr,
    kKeepsVelocityOffsets,
};
