// The patch fields that the records of sbiload's banks (.sb, .o3) keep in
// the last bytes of their 32-byte name field, as sbiload hands them to
// ALSA's OPL3 driver: byte 28 a transpose (64 is none, 0 unset), byte 29 a
// fixed duration in hundredths of a second, byte 30 an extra program
// sounding with the note (1-128 a melodic program, above 128 the drum of
// key value - 94), byte 31 a fixed key the note always sounds. Bytes 25-27
// (echo delay, echo attenuation, chorus spread) are passed on but never
// played, so they are not read.
#pragma once

#include <cstdint>

#include "tools/bank/bank_instrument.h"

// The name field's size in these records, and the room for the name before
// the patch fields.
constexpr size_t kSbiloadNameFieldSize = 32;
constexpr size_t kSbiloadNameSize = 25;

// The name and the patch fields of the name field at field into
// instrument: the transpose into byte 12, the fixed key into byte 13, the
// others as fields beyond the record.
void ReadSbiloadNameField(const uint8_t* field, BankInstrument& instrument);
