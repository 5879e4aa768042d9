// The editor state shared by the parts of the instrument editor.

#include "editor/editor_state.h"

uint8_t current_instrument = 0;
HugePointer current_instrument_ptr{};
uint8_t instrument_number = 1;
uint8_t test_enabled = kTestOff;
int16_t last_note = kEntryNote;
