// Switching the machine on: the settings read (settings.h), the host they
// choose made, and the whole machine reset onto it.
#pragma once

#include <memory>

#include "platform/host/host.h"

namespace machine {

// With a host given, that host instead of the one the settings choose.
void BootMachine(std::unique_ptr<host::Host> chosen_host = nullptr);

}  // namespace machine
