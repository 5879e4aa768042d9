// The whole machine back to the state of a PC just switched on.

#include "platform/machine_reset.h"

#include "platform/fmdrv/residency.h"
#include "platform/graphics/display.h"
#include "platform/graphics/graphics.h"
#include "platform/host/capture_fault.h"
#include "platform/machine/dos.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/memory.h"
#include "platform/machine/program_watch.h"
#include "platform/mouse/mouse_driver.h"
#include "platform/player/song_under_editor.h"

namespace machine {

void ResetMachine(std::unique_ptr<host::Host> host, const Settings& settings) {
  player::DisableSongUnderEditor();
  fmdrv::Uninstall();
  gfx::Close();
  // The old host's captures are written (and any failure reported) as it
  // is shut down; the new machine starts with no failed capture on record.
  host::SetHost(std::move(host));
  host::ClearCaptureFaults();
  host::SetCaptureDirectory(settings.capture_directory);

  ClearMemory();
  ResetProgramWatch();
  ResetInterrupts();
  dos::CloseAllFiles();
  dos::ClearDiskFaults();
  dos::ResetDirectories();
  dos::ClearExitHooks();
  dos::ResetMemoryArena(settings.dos_memory_paragraphs);
  dos::ClearKeyboard();

  gfx::ResetGraphics(&host::CurrentHost());
  if (settings.mouse_driver) mouse::InstallDriver();
  if (settings.fm_driver_interrupt) fmdrv::Install(*settings.fm_driver_interrupt);
}

}  // namespace machine
