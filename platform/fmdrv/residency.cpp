// The FM driver made resident: its segment, signature and interrupt vector.

#include "platform/fmdrv/residency.h"

#include "platform/fmdrv/driver_interface.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/host/host.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"

namespace fmdrv {
namespace {

// The three below are written by InstallDriver and Uninstall only.
// The interrupt the driver sits at, -1 when none.
int installed_at = -1;
// Lives as long as it is resident; it is never destroyed behind the back
// of a host audio thread that may still pull samples at exit.
ResidentDriver* resident = nullptr;
// The host whose audio lock every call holds (none for tools and tests).
host::Host* lock_host = nullptr;

void Service(machine::Registers& r) {
  if (!resident) return;
  if (lock_host) lock_host->LockAudio();
  resident->Call(r);
  if (lock_host) lock_host->UnlockAudio();
}

void WriteSignature(bool present) {
  for (int i = 0; i < kSignatureLength; ++i)
    machine::PokeByte(machine::kFmDriverSegment, uint16_t(kSignatureOffset + i), present ? uint8_t(kSignature[i]) : 0);
}

}  // namespace

ResidentDriver& InstallDriver(uint8_t interrupt_number, int rate, host::Host* locking_host) {
  return InstallDriver(interrupt_number, std::make_unique<ResidentDriver>(rate), locking_host);
}

ResidentDriver& InstallDriver(uint8_t interrupt_number, std::unique_ptr<ResidentDriver> driver,
                              host::Host* locking_host) {
  Uninstall();
  resident = driver.release();
  lock_host = locking_host;
  WriteSignature(true);
  machine::InstallService(interrupt_number, {machine::kFmDriverSegment, kEntryOffset}, Service);
  installed_at = interrupt_number;
  return *resident;
}

ResidentDriver* InstalledDriver() { return resident; }

void Uninstall() {
  if (installed_at < 0) return;
  machine::RemoveService(uint8_t(installed_at));
  WriteSignature(false);
  if (lock_host) lock_host->SetAudioSource(nullptr);
  delete resident;
  resident = nullptr;
  lock_host = nullptr;
  installed_at = -1;
}

}  // namespace fmdrv
