// A position in machine memory that walks a large block one byte at a time.

#include "song/huge_pointer.h"

HugePointer StepForward(HugePointer& p) {
  uint16_t old_offset = p.offset;
  p.offset = uint16_t(p.offset + 1);
  if (p.offset <= old_offset) p.segment = uint16_t(p.segment + 0x1000);
  return p;
}

HugePointer StepBack(HugePointer& p) {
  uint16_t old_offset = p.offset;
  p.offset = uint16_t(p.offset - 1);
  if (p.offset >= old_offset) p.segment = uint16_t(p.segment - 0x1000);
  return p;
}
