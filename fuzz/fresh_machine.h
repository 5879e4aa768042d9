// The machine a harness runs one input on: just switched on, on a
// headless host that follows steps, with no FM driver (a harness installs
// its own, silent), no song buffer yet, and the program's end caught.
#pragma once

#include <vector>

#include "platform/host/script.h"

namespace fuzz {

void FreshMachine(std::vector<host::ScriptStep> steps = {}, bool mouse_driver = false);

}  // namespace fuzz
