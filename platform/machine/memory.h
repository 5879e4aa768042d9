// The PC's real-mode address space: 1 MiB of bytes, addressed as
// segment:offset with linear address = segment * 16 + offset.
#pragma once

#include <cstdint>

namespace machine {

constexpr uint32_t kMemorySize = 1u << 20;

// Linear address of segment:offset. Addresses past 1 MiB wrap round to 0,
// as on an 8086 (no A20 line), so every read stays inside memory.
constexpr uint32_t LinearAddress(uint16_t segment, uint16_t offset) {
  return ((uint32_t(segment) << 4) + offset) & (kMemorySize - 1);
}

uint8_t ReadByte(uint32_t linear);
// The whole address space, kMemorySize bytes, for readers that walk it
// (the FM driver's sequencer).
const uint8_t* MemoryBytes();
void WriteByte(uint32_t linear, uint8_t value);
inline uint8_t PeekByte(uint16_t segment, uint16_t offset) { return ReadByte(LinearAddress(segment, offset)); }
inline void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
  WriteByte(LinearAddress(segment, offset), value);
}
// Little-endian word at a linear address (each byte wraps on its own).
uint16_t ReadWord(uint32_t linear);
void WriteWord(uint32_t linear, uint16_t value);

// Zeroes the whole address space (a fresh machine; used by tests).
void ClearMemory();
// Sets every byte from linear up to the end of memory to value (for tests
// and fuzzers that lay out what lies behind their data).
void FillMemoryFrom(uint32_t linear, uint8_t value);

}  // namespace machine
