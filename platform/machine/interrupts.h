// Software interrupts: the vector table at 0000:0000 and the services
// installed behind it. A service is reached through the vector, so a
// program that looks a vector up (DOS function 35h) sees the same
// segment:offset that a call goes to.
#pragma once

#include <cstdint>
#include <functional>

namespace machine {

// The registers that the program's services use.
struct Registers {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t es = 0;
};

struct FarPointer {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

using InterruptService = std::function<void(Registers&)>;

// Vector table entries (4 bytes each: offset, then segment).
FarPointer GetVector(uint8_t number);
void SetVector(uint8_t number, FarPointer handler);

// Places a service's code at handler and points the vector at it.
void InstallService(uint8_t number, FarPointer handler, InterruptService service);
// Takes the service off: the vector goes back to 0000:0000.
void RemoveService(uint8_t number);
// Removes every service and clears the vector table (a fresh machine).
void ResetInterrupts();

// INT number: runs the service found at the vector's address. A vector
// that points at no service returns at once, registers untouched (an IRET).
void CallInterrupt(uint8_t number, Registers& registers);

}  // namespace machine
