// Whether a song's music block reaches its end inside the file: a song cut
// short (a download broken off, a file truncated) still plays, its music
// simply stopping wherever the bytes give out, and says nothing of it.
#pragma once

#include <string>

#include "song/song_layout.h"

namespace tools {

// Reads the music block as the resident driver's sequencer does (delta
// times, running status, system and meta events with their lengths).
// Empty when an end of track (FF 2F) or an end of music (FCh) comes before
// the end of the file; otherwise the warning to give, after "FILE: ".
std::string MusicEndWarning(const SongFile& song);

}  // namespace tools
