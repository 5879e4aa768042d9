// One arbitrary file as a song, through the parts that take its bytes: the
// real loader reads it from a scratch file, the editor shows its first
// instrument, and the resident driver plays the file's own music block
// (its bytes placed behind the loaded part, where a player that reads the
// whole file has them, and the end of music behind the file) for up to two
// seconds of driver time. The chip's sound is off: every event still runs
// and every register is written. The file lives in the scratch folder.
#pragma once

#include <cstddef>
#include <cstdint>

void PlayArbitrarySong(const uint8_t* data, size_t size);
