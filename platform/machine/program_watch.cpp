// The notes the machine keeps of the program's watched writes and its dialog.

#include "platform/machine/program_watch.h"

namespace machine {
namespace {

// All written by the functions below only; ResetProgramWatch clears them.
uint64_t marks = 0;
uint32_t watch_begin = 0;
uint32_t watch_size = 0;
WatchedWrite last_write;
uint64_t dialog_mark = 0;

}  // namespace

void WatchWrites(uint32_t begin, uint32_t end) {
  watch_begin = begin;
  watch_size = end > begin ? end - begin : 0;
  last_write = WatchedWrite{++marks, false, 0};
}

WatchedWrite LastWatchedWrite() { return last_write; }

bool InWatchedRange(uint32_t linear) { return linear - watch_begin < watch_size; }

void NoteWatchedWrite(uint32_t linear) { last_write = WatchedWrite{++marks, true, linear}; }

void NoteDialogActivity() { dialog_mark = ++marks; }

uint64_t LastDialogMark() { return dialog_mark; }

void ResetProgramWatch() {
  marks = 0;
  watch_begin = 0;
  watch_size = 0;
  last_write = WatchedWrite{};
  dialog_mark = 0;
}

}  // namespace machine
