// The fresh machine each fuzz input runs on.

#include "fuzz/fresh_machine.h"

#include <memory>

#include "fuzz/program_end.h"
#include "platform/host/headless_host.h"
#include "platform/machine_reset.h"
#include "platform/settings.h"
#include "song/song_buffer.h"

namespace fuzz {

void FreshMachine(std::vector<host::ScriptStep> steps, bool mouse_driver) {
  machine::Settings bare;
  bare.host = machine::Settings::HostKind::kHeadless;
  bare.mouse_driver = mouse_driver;
  bare.fm_driver_interrupt.reset();
  machine::ResetMachine(std::make_unique<host::HeadlessHost>(std::move(steps)), bare);
  CatchProgramEnd();
  // The song buffer lived in the memory the reset cleared.
  song_buffer_allocated = false;
  song_buffer_start = kNilPointer;
}

}  // namespace fuzz
