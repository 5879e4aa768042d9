// The bank tool's listing of a song: its header and one row per
// instrument (bytes in hex and every field decoded), as text or as JSON.
#pragma once

#include <string>

#include "song/song_layout.h"

std::string ListingText(const std::string& file_name, const SongFile& song);
std::string ListingJson(const std::string& file_name, const SongFile& song);
