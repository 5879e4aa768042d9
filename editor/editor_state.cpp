// The editor state shared by the parts of the instrument editor.

#include "editor/editor_state.h"

#include "song/instrument_record.h"

uint8_t current_instrument = 0;
HugePointer current_instrument_ptr{};
uint8_t instrument_number = 1;
uint8_t test_enabled = kTestOff;
int16_t last_note = kEntryNote;

void MoveToInstrument(uint8_t index, HugePointer record) {
  current_instrument = index;
  instrument_number = uint8_t(index + 1);
  current_instrument_ptr = record;
  FetchInstrument(current_instrument_ptr);
}
