// An instrument's second voice as lines of text.

#include "tools/bank/formats/second_voice.h"

#include "tools/bank/bank_format.h"

std::vector<std::string> SecondVoiceLines(const SecondVoice& voice) {
  if (!voice.sounds) return {};
  std::vector<std::string> lines{std::string(voice.four_operator ? "four-operator voice" : "second voice") +
                                 " (operators 3-4, feedback byte " + std::to_string(voice.record[kFeedbackConnection]) +
                                 ", note offset " + std::to_string(int8_t(voice.record[kTransposeByte])) + ")"};
  if (voice.fine_tune) lines.push_back("fine tune " + std::to_string(voice.fine_tune) + " (of the second voice)");
  return lines;
}

std::vector<std::string> FieldsBeyondRecord(const BankInstrument& instrument, unsigned kept) {
  std::vector<std::string> fields;
  if (!(kept & kKeepsSecondVoices)) fields = SecondVoiceLines(instrument.second);
  if (instrument.velocity_offset && !(kept & kKeepsVelocityOffsets))
    fields.push_back("velocity offset " + std::to_string(instrument.velocity_offset));
  fields.insert(fields.end(), instrument.beyond_record.begin(), instrument.beyond_record.end());
  return fields;
}

bool SilentAndUnnamed(const BankInstrument& instrument) {
  return instrument.name.empty() && instrument.record == InstrumentRecord{} && !instrument.second.sounds &&
         instrument.second.record == InstrumentRecord{} && !instrument.velocity_offset &&
         instrument.beyond_record.empty();
}
