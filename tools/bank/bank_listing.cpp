// The bank tool's listing of an instrument file of any format it reads.

#include "tools/bank/bank_listing.h"

#include <cstdio>

#include "tools/bank/bank_settings_lines.h"
#include "tools/bank/formats/byte_fields.h"
#include "tools/bank/formats/second_voice.h"
#include "tools/bank/song_listing.h"
#include "tools/common/counted.h"
#include "tools/common/json_string.h"

using tools::JsonString;

namespace {

std::string JsonList(const std::vector<std::string>& items) {
  std::string text = "[";
  for (size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + JsonString(items[i]);
  return text + "]";
}

// What list says of the file as a whole: what only it tells, what no
// format carries, and the settings.
std::vector<std::string> FileNotes(const InstrumentBank& bank) {
  std::vector<std::string> notes = bank.remarks;
  notes.insert(notes.end(), bank.notes.begin(), bank.notes.end());
  for (const std::string& line : BankSettingLines(bank.settings)) notes.push_back(line);
  return notes;
}

size_t EmptyCount(const InstrumentBank& bank) {
  size_t empty = 0;
  for (const BankInstrument& instrument : bank.instruments) empty += instrument.empty ? 1 : 0;
  return empty;
}

}  // namespace

namespace {

bool ListText(const std::string& file_name, const BankFormat& format, const InstrumentBank& bank, FieldView view,
              const ListingSink& sink) {
  const size_t empty = EmptyCount(bank);
  std::string head =
      file_name + ": " + format.description + ", " + tools::Counted(bank.instruments.size(), "instrument");
  if (empty) head += " (" + tools::Counted(empty, "unused entry", "unused entries") + " not shown)";
  head += "\nbytes 48-49 (record bytes 12-13, a song's midi-instr and midi-note): " + std::string(format.bytes_48_49) +
          "\n";
  for (const std::string& note : FileNotes(bank)) head += "note: " + note + "\n";
  if (!sink(head)) return false;
  for (size_t i = 0; i < bank.instruments.size(); ++i) {
    const BankInstrument& instrument = bank.instruments[i];
    if (instrument.empty) continue;
    const uint8_t* r = instrument.record.data();
    std::string text = "instrument " + std::to_string(i + 1) + " \"" + bank_bytes::PrintableName(instrument.name) +
                       "\": " + RecordHex(r) + "\n" + RecordText(r, view);
    if (instrument.drum)
      text += "  drum" + (instrument.drum_key >= 0 ? " for key " + std::to_string(instrument.drum_key) : "") + "\n";
    for (const std::string& field : FieldsBeyondRecord(instrument)) text += "  beyond the record: " + field + "\n";
    if (!sink(text)) return false;
  }
  return true;
}

bool ListJson(const std::string& file_name, const BankFormat& format, const InstrumentBank& bank, FieldView view,
              const ListingSink& sink) {
  // (The head first: GCC 12 takes a literal joined onto a temporary string
  // for an overlapping copy.)
  std::string head = "{";
  head += tools::JsonNameMembers("file", file_name);
  if (!sink(head + ", \"format\": " + JsonString(format.name) + ", \"description\": " + JsonString(format.description) +
            ", \"bytes_48_49\": " + JsonString(format.bytes_48_49) +
            ", \"instrument_count\": " + std::to_string(bank.instruments.size()) +
            ", \"notes\": " + JsonList(FileNotes(bank)) + ", \"instruments\": ["))
    return false;
  for (size_t i = 0; i < bank.instruments.size(); ++i) {
    const BankInstrument& instrument = bank.instruments[i];
    if (!sink(std::string(i ? ",\n  " : "\n  ") + "{\"number\": " + std::to_string(i + 1) + ", " +
              tools::JsonNameMembers("name", instrument.name) + ", \"empty\": " +
              (instrument.empty ? "true" : "false") + ", \"drum\": " + (instrument.drum ? "true" : "false") +
              ", \"drum_key\": " + (instrument.drum_key >= 0 ? std::to_string(instrument.drum_key) : "null") + ", " +
              RecordJson(instrument.record.data(), view) +
              ", \"beyond_record\": " + JsonList(FieldsBeyondRecord(instrument)) + "}"))
      return false;
  }
  return sink("]}\n");
}

}  // namespace

bool ListBank(const std::string& file_name, const BankFormat& format, const InstrumentBank& bank, bool json,
              FieldView view, const ListingSink& sink) {
  return json ? ListJson(file_name, format, bank, view, sink) : ListText(file_name, format, bank, view, sink);
}

std::string BankListingText(const std::string& file_name, const BankFormat& format, const InstrumentBank& bank) {
  std::string text;
  ListBank(file_name, format, bank, false, FieldView::kEditor, CollectInto(text));
  return text;
}

std::string BankListingJson(const std::string& file_name, const BankFormat& format, const InstrumentBank& bank) {
  std::string text;
  ListBank(file_name, format, bank, true, FieldView::kEditor, CollectInto(text));
  return text;
}
