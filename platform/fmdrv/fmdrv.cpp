#include "platform/fmdrv/fmdrv.h"

#include "platform/machine/interrupts.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"

namespace fmdrv {
namespace {

constexpr char kSignature[] = "FMDRV";
int installed_at = -1;

void Service(machine::Registers& r) {
  switch (r.bx) {
    case 0:  // version
      r.ax = 0x0114;
      break;
    case 8:  // reset
      r.ax = 0;
      break;
    default:
      if (r.bx > 8) r.ax = 0xFFFF;
      break;
  }
}

}  // namespace

void Install(uint8_t interrupt_number) {
  for (int i = 0; i < 5; ++i)
    machine::PokeByte(machine::kFmDriverSegment, uint16_t(kSignatureOffset + i), uint8_t(kSignature[i]));
  machine::InstallService(interrupt_number, {machine::kFmDriverSegment, kEntryOffset}, Service);
  installed_at = interrupt_number;
}

void Uninstall() {
  if (installed_at < 0) return;
  machine::RemoveService(uint8_t(installed_at));
  for (int i = 0; i < 5; ++i) machine::PokeByte(machine::kFmDriverSegment, uint16_t(kSignatureOffset + i), 0);
  installed_at = -1;
}

}  // namespace fmdrv
