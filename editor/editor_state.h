// The editor state shared by the parts of the instrument editor.
#pragma once

#include <cstdint>

#include "song/huge_pointer.h"

// 0-based index of the instrument being edited, and the address of its
// byte 0 in the song buffer. Written by MoveToInstrument only.
extern uint8_t current_instrument;
extern HugePointer current_instrument_ptr;
// Shown in the Instrument box; always current_instrument + 1. Written by
// MoveToInstrument only.
extern uint8_t instrument_number;
// The Test switch: 0 = off, 255 = on (only the lowest bit is looked at).
extern uint8_t test_enabled;
// The note the Test switch sounds; 48 on editor entry.
extern int16_t last_note;

constexpr uint8_t kTestOff = 0;
constexpr uint8_t kTestOn = 255;
constexpr int16_t kEntryNote = 48;

inline bool TestIsOn() { return (test_enabled & 1) != 0; }

// Makes the instrument of index whose record begins at record the current
// one: the three above move together, and work_record takes the record's
// bytes 0-13. Nothing is drawn and nothing is written back.
void MoveToInstrument(uint8_t index, HugePointer record);
