// The whole machine back to the state of a PC just switched on, in one
// place: boot uses it, and so does every test that runs machine code.
#pragma once

#include <memory>

#include "platform/host/host.h"
#include "platform/settings.h"

namespace machine {

// In this order:
//   0. the song under the editor is switched off (boot switches it on),
//   1. the FM driver leaves (its sound detached from the old host),
//   2. the graphics mode is closed on the old host,
//   3. the old host is shut down (its captures written) and host is
//      installed, with the settings' capture folder,
//   4. memory is cleared and nothing of it watched,
//   5. the interrupt vectors are reset,
//   6. DOS closes every file, clears the disk faults, takes the host's
//      current directory again and forgets its scratch files and kept
//      directory views, forgets its exit hooks and makes a fresh memory
//      arena of the settings' size,
//   7. the keyboard buffer is emptied,
//   8. graphics is reset and shows on the new host,
//   9. the mouse driver is reset and installed if the settings ask,
//  10. the FM driver is installed at the settings' interrupt, if any.
void ResetMachine(std::unique_ptr<host::Host> host, const Settings& settings);

}  // namespace machine
