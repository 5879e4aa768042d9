// Switching the machine on: the settings read (settings.h), the host they
// choose made, and the whole machine reset onto it.
#pragma once

#include <memory>

#include "platform/host/host.h"

namespace machine {

// With a host given, that host instead of the one the settings choose.
void BootMachine(std::unique_ptr<host::Host> chosen_host = nullptr);

// The host's signals as the machine takes them (boot sets them): a file
// size limit is a full disk, so the write that meets it stores nothing and
// the program reports it. SIGHUP, and on the headless host SIGTERM and
// SIGINT too, remove the run's scratch files (a save in progress) before
// the process ends by that signal. The window host has SDL turn SIGTERM
// and SIGINT into a closed window, which ends the program the normal way.
void TakeHostSignals(bool headless);

}  // namespace machine
