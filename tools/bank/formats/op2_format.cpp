// DMX OPL-2 banks (GENMIDI.OP2), read and written.

#include "tools/bank/formats/op2_format.h"

#include <algorithm>

#include "song/instrument_fields.h"
#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/second_voice.h"
#include "tools/bank/formats/short_names.h"
#include "tools/bank/formats/write_losses.h"

namespace {

constexpr char kSignature[] = "#OPL_II#";
constexpr size_t kSignatureSize = 8;
constexpr size_t kInstruments = 175;
constexpr size_t kMelodic = 128;
constexpr int kFirstDrumKey = 35;
constexpr int kLastDrumKey = kFirstDrumKey + int(kInstruments - kMelodic) - 1;
constexpr size_t kEntrySize = 36;
constexpr size_t kVoiceSize = 16;
constexpr size_t kNameSize = 32;
constexpr size_t kNamesAt = kSignatureSize + kInstruments * kEntrySize;
constexpr size_t kFileSize = kNamesAt + kInstruments * kNameSize;

constexpr uint16_t kFixedPitch = 0x0001;
constexpr uint16_t kDelayedVibrato = 0x0002;
constexpr uint16_t kDoubleVoice = 0x0004;
constexpr uint8_t kNoFineTune = 128;

bool Recognises(const std::vector<uint8_t>& bytes) {
  return bank_bytes::HasBytesAt(bytes, 0, kSignature, kSignatureSize);
}

// A voice: modulator 20h, 60h, 80h, E0h, key scale (40h bits 6-7), level
// (40h bits 0-5); feedback C0h; the carrier's six; an unused byte; the
// note offset (signed, little-endian).
void ReadVoice(const uint8_t* v, InstrumentRecord& r) {
  for (int op = 0; op < 2; ++op) {
    const uint8_t* o = v + 7 * op;
    r[size_t(kModulatorCharacter + op)] = o[0];
    r[size_t(kModulatorAttackDecay + op)] = o[1];
    r[size_t(kModulatorSustainRelease + op)] = o[2];
    r[size_t(kModulatorWaveform + op)] = o[3];
    r[size_t(kModulatorLevel + op)] = uint8_t((o[4] & FieldMask(kScalingField)) | (o[5] & FieldMask(kLevelField)));
  }
  r[kFeedbackConnection] = v[6];
}

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank& bank) {
  if (!Recognises(bytes)) return "no OP2 signature (\"#OPL_II#\") at its start";
  if (bytes.size() < kFileSize)
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than a DMX OP2 bank (" +
           std::to_string(kFileSize) + " bytes)";
  for (size_t i = 0; i < kInstruments; ++i) {
    const uint8_t* e = bytes.data() + kSignatureSize + i * kEntrySize;
    const uint16_t flags = bank_bytes::Le16(e);
    const uint8_t fine_tune = e[2];
    const uint8_t fixed_note = e[3];
    const uint8_t* voice = e + 4;
    BankInstrument instrument;
    instrument.name = bank_bytes::ReadName(bytes.data() + kNamesAt + i * kNameSize, kNameSize);
    ReadVoice(voice, instrument.record);
    const int16_t offset = bank_bytes::SignedLe16(voice + 14);
    std::vector<std::string>& beyond = instrument.beyond_record;
    if (offset >= -128 && offset <= 127)
      instrument.record[kTransposeByte] = uint8_t(int8_t(offset));
    else
      beyond.push_back("note offset " + std::to_string(offset) + " (more than byte 12 holds)");
    if (flags & kFixedPitch)
      instrument.record[kPercussionNoteByte] = fixed_note;
    else if (fixed_note)
      beyond.push_back("fixed note " + std::to_string(fixed_note) + " (not used: the fixed-pitch flag is off)");
    // The second voice is kept whether it sounds or not, so that a GENMIDI
    // writes again as it was; DMX tunes only it by the fine tune.
    SecondVoice& second = instrument.second;
    ReadVoice(voice + kVoiceSize, second.record);
    second.record[kTransposeByte] =
        uint8_t(int8_t(std::clamp<int16_t>(bank_bytes::SignedLe16(voice + kVoiceSize + 14), -128, 127)));
    second.fine_tune = int(fine_tune) - kNoFineTune;
    second.sounds = flags & kDoubleVoice;
    if (flags & kDelayedVibrato) beyond.push_back("delayed vibrato flag");
    if (flags & ~(kFixedPitch | kDelayedVibrato | kDoubleVoice))
      beyond.push_back("unknown flags " + std::to_string(flags & ~(kFixedPitch | kDelayedVibrato | kDoubleVoice)));
    // An entry never filled in: no voice, no name, no flags (as the writer
    // leaves the places of a bank it has no instrument for).
    instrument.empty = SilentAndUnnamed(instrument);
    if (i >= kMelodic) {
      instrument.drum = true;
      instrument.drum_key = kFirstDrumKey + int(i - kMelodic);
    }
    bank.instruments.push_back(instrument);
  }
  return "";
}

void WriteVoice(const InstrumentRecord& r, uint8_t* v) {
  for (int op = 0; op < 2; ++op) {
    uint8_t* o = v + 7 * op;
    o[0] = r[size_t(kModulatorCharacter + op)];
    o[1] = r[size_t(kModulatorAttackDecay + op)];
    o[2] = r[size_t(kModulatorSustainRelease + op)];
    o[3] = r[size_t(kModulatorWaveform + op)];
    o[4] = r[size_t(kModulatorLevel + op)] & FieldMask(kScalingField);
    o[5] = r[size_t(kModulatorLevel + op)] & FieldMask(kLevelField);
  }
  v[6] = r[kFeedbackConnection];
}

// Melodic instruments take programs 1-128 in their order, unused entries
// keeping their places; drums take the place of their key.
std::string Write(const std::vector<BankInstrument>& all, std::vector<uint8_t>& bytes, std::vector<std::string>& lost) {
  std::vector<int> slots(kInstruments, -1);
  size_t next_melodic = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!all[i].drum) {
      // Unused places past program 128 lose nothing.
      if (next_melodic == kMelodic) {
        if (all[i].empty) continue;
        return "a GENMIDI holds 128 melodic programs; instrument " + std::to_string(i + 1) +
               " lies past them (--melodic takes the first 128)";
      }
      slots[next_melodic++] = int(i);
    } else if (!all[i].empty) {
      const int key = all[i].drum_key;
      if (key < kFirstDrumKey || key > kLastDrumKey) {
        lost.push_back(InstrumentLabel(i, all[i]) + ": a drum for key " + std::to_string(key) +
                       " (a GENMIDI has drums for keys 35-81 only)" + std::string(kLeftOut));
        continue;
      }
      const size_t slot = kMelodic + size_t(key - kFirstDrumKey);
      if (slots[slot] >= 0) {
        lost.push_back(InstrumentLabel(i, all[i]) + ": a second drum for key " + std::to_string(key) + kLeftOut);
        continue;
      }
      slots[slot] = int(i);
    }
  }
  bytes.assign(kFileSize, 0);
  std::copy_n(kSignature, kSignatureSize, bytes.begin());
  const InstrumentRecord held = WholeRegisterBytes({kTransposeByte, kPercussionNoteByte});
  for (size_t s = 0; s < kInstruments; ++s) {
    uint8_t* e = bytes.data() + kSignatureSize + s * kEntrySize;
    e[2] = kNoFineTune;
    if (slots[s] < 0 || all[size_t(slots[s])].empty) continue;
    const size_t index = size_t(slots[s]);
    const BankInstrument& instrument = all[index];
    const InstrumentRecord& r = instrument.record;
    WriteVoice(r, e + 4);
    bank_bytes::PutLe16(bytes, kSignatureSize + s * kEntrySize + 4 + 14, uint16_t(int16_t(int8_t(r[kTransposeByte]))));
    uint16_t flags = 0;
    if (r[kPercussionNoteByte]) {
      flags |= kFixedPitch;
      e[3] = r[kPercussionNoteByte];
    }
    const SecondVoice& second = instrument.second;
    if (second.four_operator && second.sounds) {
      lost.push_back(InstrumentLabel(index, instrument) +
                     ": four-operator voice (operators 3-4) has no place in a GENMIDI, whose voices have two");
    } else {
      WriteVoice(second.record, e + 4 + kVoiceSize);
      bank_bytes::PutLe16(bytes, kSignatureSize + s * kEntrySize + 4 + kVoiceSize + 14,
                          uint16_t(int16_t(int8_t(second.record[kTransposeByte]))));
      e[2] = uint8_t(std::clamp(second.fine_tune + kNoFineTune, 0, 255));
      if (second.sounds) flags |= kDoubleVoice;
    }
    bank_bytes::PutLe16(bytes, kSignatureSize + s * kEntrySize, flags);
    const std::string name = CutName(instrument.name, kNameSize);
    NoteNameCut(index, instrument, name, kNameSize, "GENMIDI", lost);
    bank_bytes::PutName(bytes, kNamesAt + s * kNameSize, kNameSize, false, name);
    // What is kept of it may be nothing at all, which reads as a place
    // never filled in.
    if (name.empty() && std::all_of(e, e + kEntrySize, [&](const uint8_t& b) { return &b == e + 2 || b == 0; })) {
      e[2] = kNoFineTune;
      lost.push_back(InstrumentLabel(index, instrument) + ": nothing a GENMIDI keeps, which reads as an unused entry" +
                     std::string(kLeftOut));
    }
    NoteRecordLosses(index, instrument, held, "a GENMIDI", lost);
  }
  return "";
}

}  // namespace

const BankFormat kOp2Format{
    "op2",
    "DMX OPL-2 bank (GENMIDI.OP2)",
    ".op2",
    "byte 12: the first voice's note offset (signed); byte 13: the fixed note of a fixed-pitch instrument",
    Recognises,
    Read,
    Write,
    nullptr,
    kKeepsSecondVoices,
};
