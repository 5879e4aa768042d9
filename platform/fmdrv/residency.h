// The resident FM music driver: a stand-in for the one the program looks
// for at a software interrupt. It carries its signature (driver_interface.h)
// in its segment and answers register calls with BX = function.
#pragma once

#include <cstdint>
#include <memory>

namespace host {
class Host;
}

namespace fmdrv {

class ResidentDriver;

constexpr uint8_t kDefaultInterrupt = 0x80;
constexpr uint16_t kEntryOffset = 0x0200;

// Becomes resident at the interrupt: signature written, vector set, the
// chip made at the host's audio rate and handed to the host as its sound.
// When the host captures, opl.log and fmdrv.log are written too.
void Install(uint8_t interrupt_number);
// The same without the host's sound: a driver at the given rate whose
// samples the caller pulls with Render (tools, tests). With a host, every
// call holds the host's audio lock.
ResidentDriver& InstallDriver(uint8_t interrupt_number, int rate, host::Host* locking_host = nullptr);
// The same with a driver the caller made (with its listener or captures).
ResidentDriver& InstallDriver(uint8_t interrupt_number, std::unique_ptr<ResidentDriver> driver,
                              host::Host* locking_host = nullptr);
// The driver resident now, or nullptr.
ResidentDriver* InstalledDriver();
// Leaves memory: vector cleared, signature wiped, driver gone (tests).
void Uninstall();

}  // namespace fmdrv
