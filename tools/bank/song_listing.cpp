// The bank tool's listing of a song, as text or as JSON.

#include "tools/bank/song_listing.h"

#include <cstdio>

#include "song/instrument_fields.h"
#include "tools/bank/editor_fields.h"
#include "tools/common/counted.h"
#include "tools/common/json_string.h"

namespace {

const uint8_t* Record(const SongFile& song, int index) { return song.bytes.data() + InstrumentAt(song, index); }

}  // namespace

std::string RecordHex(const uint8_t* record) {
  std::string text;
  char byte[4];
  for (int i = 0; i < kInstrumentRecordSize; ++i) {
    std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", record[i]);
    text += byte;
  }
  return text;
}

namespace {

std::string OperatorText(const uint8_t* record, int op) {
  std::string text;
  for (const InstrumentField* field : kOperatorFields)
    text += std::string(" ") + field->name + " " + std::to_string(OperatorValue(record, *field, op));
  for (const InstrumentField* field : kOperatorSwitches)
    text += std::string(" ") + field->name + (OperatorValue(record, *field, op) ? " on" : " off");
  return text;
}

std::string OperatorJson(const uint8_t* record, int op) {
  std::string text = "{";
  for (const InstrumentField* field : kOperatorFields)
    text += std::string("\"") + field->name + "\": " + std::to_string(OperatorValue(record, *field, op)) + ", ";
  for (const InstrumentField* field : kOperatorSwitches)
    text += std::string("\"") + field->name + "\": " + (OperatorValue(record, *field, op) ? "true" : "false") + ", ";
  text.resize(text.size() - 2);
  return text + "}";
}

}  // namespace

std::string RecordText(const uint8_t* r, FieldView view) {
  if (view == FieldView::kEditor) return EditorFieldsText(r);
  return "  modulator:" + OperatorText(r, kModulator) + "\n" + "  carrier:  " + OperatorText(r, kCarrier) + "\n" +
         "  feedback " + std::to_string(FieldValue(r, kFeedbackField)) + " connection " +
         (FieldValue(r, kConnectionField) ? "additive" : "FM") + " midi-instr " +
         std::to_string(r[kMidiInstrumentNumber]) + " midi-note " + std::to_string(r[kMidiNoteNumber]) + "\n";
}

std::string RecordJson(const uint8_t* r, FieldView view) {
  const std::string bytes = "\"bytes\": \"" + RecordHex(r) + "\", ";
  if (view == FieldView::kEditor) return bytes + EditorFieldsJson(r);
  return bytes + "\"modulator\": " + OperatorJson(r, kModulator) + ", \"carrier\": " + OperatorJson(r, kCarrier) +
         ", \"feedback\": " + std::to_string(FieldValue(r, kFeedbackField)) +
         ", \"connection\": " + (FieldValue(r, kConnectionField) ? "\"additive\"" : "\"fm\"") +
         ", \"midi_instrument\": " + std::to_string(r[kMidiInstrumentNumber]) +
         ", \"midi_note\": " + std::to_string(r[kMidiNoteNumber]);
}

bool ListSong(const std::string& file_name, const SongFile& song, bool json, FieldView view, const ListingSink& sink) {
  if (json) {
    // (The head first: GCC 12 takes a literal joined onto a temporary
    // string for an overlapping copy.)
    std::string head = "{";
    head += tools::JsonNameMembers("file", file_name);
    if (!sink(head + ", \"instrument_count\": " + std::to_string(song.instrument_count) +
              ", \"ticks_per_second\": " + std::to_string(song.ticks_per_second) +
              ", \"instrument_offset\": " + std::to_string(song.instrument_offset) +
              ", \"music_offset\": " + std::to_string(song.music_offset) + ", \"instruments\": ["))
      return false;
    for (int i = 0; i < song.instrument_count; ++i)
      if (!sink(std::string(i ? ",\n  " : "\n  ") + "{\"number\": " + std::to_string(i + 1) + ", " +
                RecordJson(Record(song, i), view) + "}"))
        return false;
    return sink("]}\n");
  }
  // The name first, whatever its length; the rest of the line is short.
  char header[160];
  std::snprintf(header, sizeof header,
                ": %s, clock %u ticks per second, instruments at offset %04Xh, music at offset %04Xh\n",
                tools::Counted(song.instrument_count, "instrument").c_str(), song.ticks_per_second,
                song.instrument_offset, song.music_offset);
  if (!sink(file_name + header)) return false;
  for (int i = 0; i < song.instrument_count; ++i) {
    const uint8_t* r = Record(song, i);
    if (!sink("instrument " + std::to_string(i + 1) + ": " + RecordHex(r) + "\n" + RecordText(r, view))) return false;
  }
  return true;
}

std::string ListingText(const std::string& file_name, const SongFile& song) {
  std::string text;
  ListSong(file_name, song, false, FieldView::kEditor, CollectInto(text));
  return text;
}

std::string ListingJson(const std::string& file_name, const SongFile& song) {
  std::string text;
  ListSong(file_name, song, true, FieldView::kEditor, CollectInto(text));
  return text;
}
