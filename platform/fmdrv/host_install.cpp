// The driver becoming resident on the host of this run.
#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/host/host.h"
#include "platform/machine/dos.h"

namespace fmdrv {

namespace {

// The logs are closed (and checked) at the end, before the host writes
// its own captures; the audio thread may still be rendering.
void FinishCaptureAtExit() {
  ResidentDriver* driver = InstalledDriver();
  if (!driver) return;
  host::AudioLock lock;
  driver->FinishCapture();
}

}  // namespace

void Install(uint8_t interrupt_number) {
  host::Host& machine_host = host::CurrentHost();
  ResidentDriver& driver = InstallDriver(interrupt_number, machine_host.AudioRate(), &machine_host);
  const std::string& captures = host::CaptureDirectory();
  if (!captures.empty()) {
    driver.StartCapture(captures + "/opl.log", captures + "/fmdrv.log");
    dos::AddExitHook(FinishCaptureAtExit);
  }
  machine_host.SetAudioSource(&driver);
}

}  // namespace fmdrv
