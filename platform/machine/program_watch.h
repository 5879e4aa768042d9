// What the machine's own services beside the program (the player under
// the editor) learn of what the program does, with no effect on it: the
// last write into one watched range of memory, and the last time the
// program polled the keyboard or searched a folder, which only its file
// dialog does. Each is stamped from one running count, so which of them
// came last is known.
#pragma once

#include <cstdint>

namespace machine {

// Writes into [begin, end) of linear memory are noted from now on; an
// empty range watches nothing. Setting the range is itself stamped.
void WatchWrites(uint32_t begin, uint32_t end);

struct WatchedWrite {
  uint64_t mark = 0;     // when the last write came (or the range was set)
  bool written = false;  // a write has come since the range was set
  uint32_t linear = 0;   // where it went
};
WatchedWrite LastWatchedWrite();

// The keyboard's key-available service and a folder search note a dialog.
void NoteDialogActivity();
// When the last of them came; 0 for never.
uint64_t LastDialogMark();

// Nothing watched and nothing noted, as when the machine is switched on.
void ResetProgramWatch();

// For memory's write path: true when linear lies in the watched range.
bool InWatchedRange(uint32_t linear);
void NoteWatchedWrite(uint32_t linear);

}  // namespace machine
