// Software interrupts: the vector table and the services behind it.

#include "platform/machine/interrupts.h"

#include <map>

#include "platform/machine/memory.h"

namespace machine {
namespace {
// Services by the linear address of their code. Written by InstallService,
// RemoveService and ResetInterrupts.
std::map<uint32_t, InterruptService>& Services() {
  static std::map<uint32_t, InterruptService> services;
  return services;
}
}  // namespace

FarPointer GetVector(uint8_t number) {
  uint32_t entry = uint32_t(number) * 4;
  return FarPointer{ReadWord(entry + 2), ReadWord(entry)};
}

void SetVector(uint8_t number, FarPointer handler) {
  uint32_t entry = uint32_t(number) * 4;
  WriteWord(entry, handler.offset);
  WriteWord(entry + 2, handler.segment);
}

void InstallService(uint8_t number, FarPointer handler, InterruptService service) {
  Services()[LinearAddress(handler.segment, handler.offset)] = std::move(service);
  SetVector(number, handler);
}

void RemoveService(uint8_t number) {
  FarPointer handler = GetVector(number);
  Services().erase(LinearAddress(handler.segment, handler.offset));
  SetVector(number, FarPointer{});
}

void ResetInterrupts() {
  Services().clear();
  for (int number = 0; number < 256; ++number) SetVector(uint8_t(number), FarPointer{});
}

void CallInterrupt(uint8_t number, Registers& registers) {
  FarPointer handler = GetVector(number);
  auto found = Services().find(LinearAddress(handler.segment, handler.offset));
  if (found == Services().end()) return;
  // Copy, so that a service may reinstall itself while it runs.
  InterruptService service = found->second;
  service(registers);
}

}  // namespace machine
