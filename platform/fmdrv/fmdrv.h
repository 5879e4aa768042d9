// The resident FM music driver: a stand-in for the one the program looks
// for at a software interrupt. It carries the signature "FMDRV" at offset
// 103h of its segment and answers register calls with BX = function.
#pragma once

#include <cstdint>

namespace fmdrv {

constexpr uint8_t kDefaultInterrupt = 0x80;
constexpr uint16_t kSignatureOffset = 0x0103;
constexpr uint16_t kEntryOffset = 0x0200;

// Becomes resident at the interrupt: signature written, vector set.
void Install(uint8_t interrupt_number);
// Leaves memory: vector cleared, signature wiped (tests).
void Uninstall();

}  // namespace fmdrv
