// The lines in which the writers name what they drop.

#include "tools/bank/formats/write_losses.h"

#include <cstdio>

#include "song/instrument_fields.h"
#include "tools/bank/formats/byte_fields.h"

namespace {

const char* ByteMeaning(int byte) {
  switch (byte) {
    case kModulatorWaveform:
    case kCarrierWaveform: return "the waveform byte's upper bits";
    case kFeedbackConnection: return "the feedback byte's upper bits";
    case kTransposeByte: return "byte 12 (transpose, a song's MIDI instrument)";
    case kPercussionNoteByte: return "byte 13 (percussion note, a song's MIDI note)";
    default: return "reserved byte";
  }
}

}  // namespace

size_t LeftOutCount(const std::vector<std::string>& lost) {
  const std::string end = kLeftOut;
  size_t count = 0;
  for (const std::string& line : lost)
    count += line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
  return count;
}

std::string InstrumentLabel(size_t index, const BankInstrument& instrument) {
  std::string label = "instrument " + std::to_string(index + 1);
  if (!instrument.name.empty()) label += " (" + bank_bytes::PrintableName(instrument.name) + ")";
  return label;
}

InstrumentRecord WholeRegisterBytes(std::initializer_list<int> also) {
  InstrumentRecord kept{};
  for (int byte = 0; byte < kRegisterByteCount; ++byte) kept[size_t(byte)] = 0xFF;
  for (int byte : also) kept[size_t(byte)] = 0xFF;
  return kept;
}

void NoteRecordLosses(size_t index, const BankInstrument& instrument, const InstrumentRecord& kept, const char* format,
                      std::vector<std::string>& lost) {
  for (int byte = 0; byte < kInstrumentRecordSize; ++byte) {
    const uint8_t dropped = uint8_t(instrument.record[size_t(byte)] & ~kept[size_t(byte)]);
    if (!dropped) continue;
    char text[160];
    std::snprintf(text, sizeof text, ": record byte %d = %02Xh, %s, has no place in %s (bits %02Xh dropped)", byte,
                  instrument.record[size_t(byte)], ByteMeaning(byte), format, dropped);
    lost.push_back(InstrumentLabel(index, instrument) + text);
  }
}

void NoteDrumLoss(size_t index, const BankInstrument& instrument, const char* format, std::vector<std::string>& lost) {
  if (!instrument.drum) return;
  std::string text = InstrumentLabel(index, instrument) + ": a drum";
  if (instrument.drum_key >= 0) text += " for key " + std::to_string(instrument.drum_key);
  lost.push_back(text + "; " + format + " has no percussion bank, it becomes a melodic instrument");
}

void NoteNameCut(size_t index, const BankInstrument& instrument, const std::string& written, size_t room,
                 const char* format, std::vector<std::string>& lost) {
  if (instrument.name == written) return;
  lost.push_back(InstrumentLabel(index, instrument) + ": name cut to " + std::to_string(room) + " characters (" +
                 format + " holds no more): \"" + bank_bytes::PrintableName(written) + "\"");
}
