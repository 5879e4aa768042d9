// The song under the editor: what the machine does beside the program
// with the song the program read last. It plays that song's music under
// the editor on a second player (with the instruments as the program's
// memory holds them), keeps the edited song on request beside the song,
// and keeps it in the kept folder before edits would be lost (another
// song loaded, the program ending, a signal). The hosts give it their
// keys and script lines and show what it says in their titles. Nothing of
// it reaches the program: its screens, driver calls, files and exit
// lines stay the program's own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/song_controls.h"

namespace player {

// Switches it on for this run (boot), between the host's sound and the
// program's driver: the host then pulls the mix of both. Edited songs
// about to be lost go to kept_directory. Captures (when the host makes
// them) add song.opl.log.
void EnableSongUnderEditor(const std::string& kept_directory);
// Off again, as a machine just switched on (the machine's reset).
void DisableSongUnderEditor();
bool SongUnderEditorEnabled();
// The name DOS sees of the song the program read last; empty before one.
std::string SongName();

// The song controls the hosts call (host::CurrentSongControls()), while on.
// How long a message stays in the title.
constexpr uint64_t kTitleMessageMs = 4000;

// Keeps the edited song in the kept folder when its instruments differ
// from the file and from the last copy kept: the exit hook, and before
// another song is read. One line on standard error says where it went or
// why it could not.
void KeepBeforeDrop();
// The same from a signal handler: only system calls on buffers made
// beforehand.
void KeepBeforeSignal();

}  // namespace player
