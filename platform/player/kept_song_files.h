// Writing a kept song: its names (beside the song, STEM-N.CMF in 8.3; in
// the kept folder, the song's name and the local time) and a write that
// never replaces a file. Everything here but the folder scan is safe in a
// signal handler: no allocation, only system calls on given buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace player {

// The 8.3 name beside a song DOS calls dos_name: its stem cut so that
// "-N" fits in 8 characters, then "-N.CMF" (DEMO.CMF, 1: DEMO-1.CMF;
// MICHAELD.CMF, 1: MICHAE-1.CMF). Empty when N leaves no room.
std::string BesideName(const std::string& dos_name, int n);

// The first BesideName not taken in directory, whatever the case of the
// names there (DOS holds one file per name); empty when none is free.
std::string FirstFreeBesideName(const std::string& directory, const std::string& dos_name);

// Local time of day broken down without the C library's time zone code
// (not safe in a signal handler): seconds east of UTC are given.
struct CivilTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
CivilTime CivilTimeOf(time_t utc_seconds, long offset_seconds);
// Seconds east of UTC now, from the C library (not in a signal handler).
long LocalOffsetSeconds(time_t at);

// "STEM-YYYYMMDD-HHMMSS.EXT", or with suffix > 0 "STEM-YYYYMMDD-HHMMSS-K.EXT",
// into out (capacity bytes, NUL-terminated). ext includes its dot and may
// be empty. False when it does not fit.
bool FormatKeptName(char* out, size_t capacity, const char* stem, const char* ext, const CivilTime& time, int suffix);

// Writes size bytes as directory/name, a file made new: first as the
// temporary directory/temporary_name, then moved to its name only when
// complete and only where nothing stands (no file, no link) under that
// exact name. 0 when written, EEXIST when the name is taken (nothing
// written), else the errno of what failed (nothing left behind).
int WriteNewFile(const char* directory, const char* name, const char* temporary_name, const uint8_t* data, size_t size);

// directory/name into out (capacity bytes, NUL-terminated); false when it
// does not fit.
bool JoinPath(char* out, size_t capacity, const char* directory, const char* name);

// Makes directory and its parents where missing (mode 0700 for the ones
// made). 0, or the errno of the part that could not be made.
int MakeDirectories(const char* directory);

}  // namespace player
