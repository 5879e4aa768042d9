// Where things live in the machine's 1 MiB: fixed segments for the
// resident programs and the program's own data, and the range DOS hands
// out as memory blocks.
#pragma once

#include <cstdint>

namespace machine {

// 0000:0000-03FF is the interrupt vector table.
constexpr uint16_t kMouseDriverSegment = 0x0070;  // the mouse driver's resident code
constexpr uint16_t kFmDriverSegment = 0x0800;     // the resident FM music driver
constexpr uint16_t kProgramCodeSegment = 0x1000;  // where run-time errors are reported
constexpr uint16_t kProgramDataSegment = 0x1800;  // the program's own globals that others see
// Conventional memory from here up to the video area is free for DOS blocks.
constexpr uint16_t kFirstFreeSegment = 0x2000;
constexpr uint16_t kEndOfConventionalMemory = 0xA000;

}  // namespace machine
