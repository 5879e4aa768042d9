// DOS function 35h: the vector table entry of an interrupt.
#include "platform/machine/dos.h"

namespace dos {

machine::FarPointer GetInterruptVector(uint8_t number) { return machine::GetVector(number); }

}  // namespace dos
