// A two-operator voice of eleven bytes in the order the Miles/AIL and
// Junglevision banks keep it: the modulator's five bytes (20h, 40h, 60h,
// 80h, E0h), the C0h byte, then the carrier's five.
#pragma once

#include <cstdint>

#include "song/instrument_record.h"

// The voice at v, at the record's places.
void ReadTimbreOrderVoice(const uint8_t* v, InstrumentRecord& r);
