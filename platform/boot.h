// Switching the machine on: a fresh memory and vector table, the host of
// this run, and the resident drivers, chosen by the machine's own settings
// (environment variables the program never reads):
//   KLANGFORMER_HOST=headless     no window, no sound device, virtual time
//   KLANGFORMER_SCRIPT=FILE       the headless host's input script
//   KLANGFORMER_CAPTURE=DIR       where captures go
//   KLANGFORMER_FMDRV=none|N      no FM driver, or its interrupt (default 80h)
//   KLANGFORMER_MOUSE=none        no mouse driver
//   KLANGFORMER_DOS_MEMORY=N      free conventional memory in paragraphs
//                                 (read by the DOS memory services)
#pragma once

#include <memory>

#include "platform/host/host.h"

namespace machine {

// With a host given, that host instead of the one the settings choose.
void BootMachine(std::unique_ptr<host::Host> chosen_host = nullptr);

}  // namespace machine
