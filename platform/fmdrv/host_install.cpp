// The driver becoming resident on the host of this run.
#include <memory>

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
  const int rate = machine_host.AudioRate();
  const std::string& captures = host::CaptureDirectory();
  std::unique_ptr<CaptureLog> capture;
  if (!captures.empty()) {
    // Opened before the driver is made, so that opl.log holds every write.
    capture = std::make_unique<CaptureLog>();
    capture->Open(captures + "/opl.log", captures + "/fmdrv.log", rate);
    dos::AddExitHook(FinishCaptureAtExit);
  }
  ResidentDriver& driver = InstallDriver(
      interrupt_number, std::make_unique<ResidentDriver>(rate, nullptr, std::move(capture)), &machine_host);
  machine_host.SetAudioSource(&driver);
}

}  // namespace fmdrv
