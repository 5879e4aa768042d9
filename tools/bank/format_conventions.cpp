// What a conversion between OP2 and WOPL or OPLI changes.

#include "tools/bank/format_conventions.h"

#include <algorithm>

#include "tools/bank/formats/op2_format.h"
#include "tools/bank/formats/opli_format.h"
#include "tools/bank/formats/wopl_format.h"
#include "tools/bank/formats/write_losses.h"

namespace {

// The volume model of WOPL's header for DMX's.
constexpr uint8_t kDmxVolumeModel = 2;
// A GENMIDI's note offset is this much below a WOPL's for the same pitch.
constexpr int kDmxOctave = 12;

// What a format's note offset in byte 12 takes to be a WOPL's.
int ToWoplNotes(const BankFormat& format) { return &format == &kOp2Format ? kDmxOctave : 0; }

// The formats whose byte 12 is a note offset: a GENMIDI's, and a WOPL's
// (banks and single OPLI instruments alike).
bool TakesNoteOffsets(const BankFormat& format) {
  return &format == &kOp2Format || &format == &kWoplFormat || &format == &kOpliFormat;
}

void Move(uint8_t& offset, int by, size_t index, const BankInstrument& instrument, std::vector<std::string>& lost) {
  const int moved = int(int8_t(offset)) + by;
  const int held = std::clamp(moved, -128, 127);
  if (held != moved)
    lost.push_back(InstrumentLabel(index, instrument) + ": note offset " + std::to_string(moved) +
                   " has no place in byte 12, held at " + std::to_string(held));
  offset = uint8_t(int8_t(held));
}

}  // namespace

void ApplyFormatConventions(const BankFormat& from, const BankFormat& to, InstrumentBank& bank,
                            std::vector<std::string>& lost) {
  if (!TakesNoteOffsets(from) || !TakesNoteOffsets(to)) return;
  const int by = ToWoplNotes(from) - ToWoplNotes(to);
  if (by == 0) return;
  for (size_t i = 0; i < bank.instruments.size(); ++i) {
    BankInstrument& instrument = bank.instruments[i];
    if (instrument.empty) continue;
    Move(instrument.record[kTransposeByte], by, i, instrument, lost);
    Move(instrument.second.record[kTransposeByte], by, i, instrument, lost);
  }
  // A GENMIDI's instruments are DMX's; the model is the format itself.
  if (&from == &kOp2Format && bank.settings.volume_model == 0) bank.settings.volume_model = kDmxVolumeModel;
  if (&to == &kOp2Format && bank.settings.volume_model == kDmxVolumeModel) bank.settings.volume_model = 0;
}
