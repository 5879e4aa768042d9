// The bank tool's listing of a song: its header and one row per
// instrument (bytes in hex and every field decoded), as text or as JSON.
#pragma once

#include <string>

#include "song/song_layout.h"

// One instrument record's rows as the listings show it: the modulator's,
// the carrier's and the voice's fields, each line indented and ended.
std::string RecordText(const uint8_t* record);
// The same as JSON members ("bytes": ..., "modulator": {...}, ...).
std::string RecordJson(const uint8_t* record);
// "01 02 ... 0F": the record's 16 bytes in hex.
std::string RecordHex(const uint8_t* record);

std::string ListingText(const std::string& file_name, const SongFile& song);
std::string ListingJson(const std::string& file_name, const SongFile& song);
