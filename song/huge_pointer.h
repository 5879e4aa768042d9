// A position in the machine's memory that walks a large block one byte at
// a time: segment and offset, the segment moving by 1000h (64 KB) each
// time the offset wraps.
#pragma once

#include <cstdint>

#include "platform/machine/memory.h"

struct HugePointer {
  uint16_t segment = 0;
  uint16_t offset = 0;
  friend bool operator==(const HugePointer&, const HugePointer&) = default;
};

constexpr HugePointer kNilPointer{0, 0};

// Advance p by one byte; the new value is stored in p and returned.
HugePointer StepForward(HugePointer& p);
// Move p back by one byte; the new value is stored in p and returned.
HugePointer StepBack(HugePointer& p);

inline uint8_t ReadAt(const HugePointer& p) { return machine::PeekByte(p.segment, p.offset); }
inline void WriteAt(const HugePointer& p, uint8_t value) { machine::PokeByte(p.segment, p.offset, value); }
