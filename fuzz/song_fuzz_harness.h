// One arbitrary song through the parts that take outside bytes: the song
// is placed in the machine's memory as the loader leaves it, its first
// instrument is shown, and the resident driver plays it (the audition
// stream behind its header) for up to two seconds.
#pragma once

#include <cstddef>
#include <cstdint>

void PlayArbitrarySong(const uint8_t* data, size_t size);
