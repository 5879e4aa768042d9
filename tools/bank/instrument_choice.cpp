// FILE[:INDEX|:NAME]: an instrument of any file the bank tool reads.

#include "tools/bank/instrument_choice.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "tools/bank/bank_formats.h"
#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/cmf_format.h"
#include "tools/bank/formats/second_voice.h"
#include "tools/common/counted.h"
#include "tools/common/numbers.h"
#include "tools/common/text_case.h"

namespace {

size_t Used(const std::vector<BankInstrument>& instruments, size_t& only) {
  size_t used = 0;
  for (size_t i = 0; i < instruments.size(); ++i)
    if (!instruments[i].empty) {
      ++used;
      only = i;
    }
  return used;
}

}  // namespace

void SplitChoice(const std::string& argument, std::string& path, std::string& selector) {
  struct stat info {};
  const size_t colon = argument.rfind(':');
  if (colon == std::string::npos || stat(argument.c_str(), &info) == 0) {
    path = argument;
    selector.clear();
  } else {
    path = argument.substr(0, colon);
    selector = argument.substr(colon + 1);
  }
}

std::string FindInstrument(const std::vector<BankInstrument>& instruments, const std::string& selector, size_t& index) {
  long number = 0;
  // All digits: a number; anything else a name ("1st Violin").
  const bool digits = !selector.empty() && std::all_of(selector.begin(), selector.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  if (digits) {
    if (!tools::ParseInteger(selector, 1, long(instruments.size()), number))
      return "no instrument " + selector + " (it holds " + std::to_string(instruments.size()) + ")";
    index = size_t(number - 1);
    if (instruments[index].empty) return "instrument " + selector + " is an unused entry";
    return "";
  }
  bool found = false;
  for (size_t i = 0; i < instruments.size(); ++i) {
    if (instruments[i].empty || !tools::SameIgnoringCase(instruments[i].name, selector)) continue;
    if (found)
      return "more than one instrument is called \"" + bank_bytes::PrintableName(selector) + "\" (" +
             std::to_string(index + 1) + " and " + std::to_string(i + 1) + "): name it by its number";
    found = true;
    index = i;
  }
  return found ? "" : "no instrument called \"" + bank_bytes::PrintableName(selector) + "\"";
}

std::string ChooseInstrument(const std::string& argument, InstrumentChoice& choice, bool drums) {
  std::string selector;
  SplitChoice(argument, choice.path, selector);
  InstrumentBank bank;
  if (std::string error = ReadBankFile(choice.path, choice.format, bank, drums); !error.empty()) return error;
  size_t index = 0;
  if (selector.empty()) {
    const size_t used = Used(bank.instruments, index);
    if (used != 1)
      return choice.path + ": holds " + tools::Counted(used, "instrument") +
             ": name one as FILE:INDEX or FILE:NAME (klangformer-bank list shows them)";
  } else if (std::string error = FindInstrument(bank.instruments, selector, index); !error.empty()) {
    return choice.path + ": " + error;
  }
  choice.instrument = bank.instruments[index];
  choice.label = choice.path + ":" + std::to_string(index + 1);
  if (!choice.instrument.name.empty()) choice.label += " (" + bank_bytes::PrintableName(choice.instrument.name) + ")";
  return "";
}

std::vector<std::string> SongImportWarnings(const InstrumentChoice& choice) {
  std::vector<std::string> warnings;
  for (const std::string& field : FieldsBeyondRecord(choice.instrument))
    warnings.push_back(choice.label + ": " + field + " has no place in a song's instrument, dropped");
  const InstrumentRecord& r = choice.instrument.record;
  if (choice.format != &kCmfFormat && (r[kTransposeByte] || r[kPercussionNoteByte]))
    warnings.push_back(choice.label + ": bytes 48-49 hold " + std::to_string(r[kTransposeByte]) + " and " +
                       std::to_string(r[kPercussionNoteByte]) + ", in " + choice.format->description + " " +
                       choice.format->bytes_48_49 +
                       "; the song takes them as its MIDI instrument and MIDI note numbers");
  if (choice.instrument.drum)
    warnings.push_back(
        choice.label + ": a drum" +
        (choice.instrument.drum_key >= 0 ? " for key " + std::to_string(choice.instrument.drum_key) : std::string()) +
        "; in the song it sounds the notes it is played at");
  return warnings;
}
