// The resident FM driver's interface as its callers see it: the function
// numbers it takes in BX, the answers it gives in AX, and the clock its
// timer divisor divides. The driver, its capture log, the program's
// access, the tests and the bench all use these names.
#pragma once

#include <cstdint>

namespace fmdrv {

// How a caller finds the driver: this text (without its zero) lies at
// kSignatureOffset of the segment that its interrupt vector points into.
constexpr char kSignature[] = "FMDRV";
constexpr uint16_t kSignatureLength = sizeof kSignature - 1;
constexpr uint16_t kSignatureOffset = 0x0103;

enum Function : uint16_t {
  kGetVersion = 0,          // AX = version
  kSetStatusByte = 1,       // DX:AX = the byte the driver keeps up to date
  kSetInstrumentTable = 2,  // DX:AX = records, CX = their count
  kSetSystemClock = 3,      // AX = the system timer's divisor
  kSetClockRate = 4,        // AX = the driver timer's divisor
  kTranspose = 5,           // AX = semitones, signed
  kPlayMusic = 6,           // DX:AX = the music block
  kStopMusic = 7,
  kResetDriver = 8,
};
constexpr uint16_t kFunctionCount = 9;

// Answers in AX.
constexpr uint16_t kVersion = 0x0114;
constexpr uint16_t kAlreadyPlaying = 0xFFFE;
constexpr uint16_t kNotPlaying = 0xFFFD;
constexpr uint16_t kUnknownFunction = 0xFFFF;

// The PC timer's input clock in Hz: a divisor d gives kTimerClock / d ticks
// a second.
constexpr uint32_t kTimerClock = 1193180;

}  // namespace fmdrv
