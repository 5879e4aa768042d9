// The PC's real-mode address space of 1 MiB.

#include "platform/machine/memory.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/machine/program_watch.h"

namespace machine {
namespace {
// The PC's first megabyte. Written through WriteByte and WriteWord by
// everyone; cleared by ClearMemory (the machine's reset).
std::array<uint8_t, kMemorySize> memory{};
}  // namespace

uint8_t ReadByte(uint32_t linear) { return memory[linear & (kMemorySize - 1)]; }

const uint8_t* MemoryBytes() { return memory.data(); }

void WriteByte(uint32_t linear, uint8_t value) {
  linear &= kMemorySize - 1;
  memory[linear] = value;
  if (InWatchedRange(linear)) NoteWatchedWrite(linear);
}

uint16_t ReadWord(uint32_t linear) { return uint16_t(ReadByte(linear) | (ReadByte(linear + 1) << 8)); }

void WriteWord(uint32_t linear, uint16_t value) {
  WriteByte(linear, uint8_t(value & 0xFF));
  WriteByte(linear + 1, uint8_t(value >> 8));
}

void ClearMemory() { memory.fill(0); }

void FillMemoryFrom(uint32_t linear, uint8_t value) {
  if (linear < kMemorySize) std::fill(memory.begin() + linear, memory.end(), value);
}

}  // namespace machine
