// An instrument's second voice as lines of text.

#include "tools/bank/formats/second_voice.h"

std::vector<std::string> SecondVoiceLines(const SecondVoice& voice) {
  if (!voice.sounds) return {};
  std::vector<std::string> lines{std::string(voice.four_operator ? "four-operator voice" : "second voice") +
                                 " (operators 3-4, feedback byte " + std::to_string(voice.record[kFeedbackConnection]) +
                                 ", note offset " + std::to_string(int8_t(voice.record[kTransposeByte])) + ")"};
  if (voice.fine_tune) lines.push_back("fine tune " + std::to_string(voice.fine_tune) + " (of the second voice)");
  return lines;
}

std::vector<std::string> FieldsBeyondRecord(const BankInstrument& instrument) {
  std::vector<std::string> fields = SecondVoiceLines(instrument.second);
  fields.insert(fields.end(), instrument.beyond_record.begin(), instrument.beyond_record.end());
  return fields;
}
