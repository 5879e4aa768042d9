// The bank tool's listing of a song: its header and one row per
// instrument (bytes in hex and every field decoded, as the editor shows
// them or as the registers hold them), as text or as JSON.
#pragma once

#include <string>

#include "song/song_layout.h"
#include "tools/bank/listing_sink.h"

// One instrument record's rows as the listings show it: the carrier's,
// the modulator's and the voice's fields in view, each line indented and
// ended.
std::string RecordText(const uint8_t* record, FieldView view);
// The same as JSON members ("bytes": ..., "modulator": {...}, ...).
std::string RecordJson(const uint8_t* record, FieldView view);
// "01 02 ... 0F": the record's 16 bytes in hex.
std::string RecordHex(const uint8_t* record);

// A song's listing, a row at a time into sink; false when sink stopped it.
bool ListSong(const std::string& file_name, const SongFile& song, bool json, FieldView view, const ListingSink& sink);

// The whole listing as one text, the editor's numbers shown.
std::string ListingText(const std::string& file_name, const SongFile& song);
std::string ListingJson(const std::string& file_name, const SongFile& song);
