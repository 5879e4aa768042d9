// Stepping to the next or previous instrument of the song.

#include "editor/instrument_stepping.h"

#include "editor/editor_state.h"
#include "editor/parameter_display.h"
#include "song/instrument_record.h"
#include "song/song_buffer.h"

namespace {

// Records lie back to back in the song's instrument block.
constexpr int kRecordStride = kInstrumentRecordSize;

// The edited record is stored again before the pointer leaves it. The
// write-back after every press has done so already, but in a damaged song
// whose records lie at or behind the audition stream a note played since
// has overwritten them, and the edits would be lost.
void KeepCurrentInstrument() { StoreInstrument(current_instrument_ptr); }

}  // namespace

void NextInstrument() {
  if (current_instrument + 1 >= instrument_count) return;
  KeepCurrentInstrument();
  HugePointer next = current_instrument_ptr;
  for (int i = 0; i < kRecordStride; ++i) StepForward(next);
  MoveToInstrument(uint8_t(current_instrument + 1), next);
  ShowInstrument(true);
}

void PreviousInstrument() {
  if (current_instrument == 0) return;
  KeepCurrentInstrument();
  HugePointer previous = current_instrument_ptr;
  for (int i = 0; i < kRecordStride; ++i) StepBack(previous);
  MoveToInstrument(uint8_t(current_instrument - 1), previous);
  ShowInstrument(true);
}
