#include "fuzz/song_fuzz_harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/fm_driver_access.h"
#include "editor/editor_state.h"
#include "editor/parameter_display.h"
#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/host/headless_host.h"
#include "platform/machine/dos.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/memory.h"
#include "platform/machine_reset.h"
#include "song/instrument_record.h"
#include "song/song_buffer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlockFrames = kRate / 100;
constexpr int kPlayBlocks = 200;      // two seconds
constexpr uint64_t kMaxTicks = 8192;  // fast clocks: enough ticks to reach the events
constexpr size_t kMaxFileBytes = 1 << 16;

// The loader ends the program on a bad file (no memory, no file, a file
// shorter than its header says); here that end comes back as an exception.
struct ProgramEnded : std::runtime_error {
  ProgramEnded() : std::runtime_error("program ended") {}
};
void ThrowProgramEnded() { throw ProgramEnded(); }

// A folder with an 8.3 name, so that the loader's DOS names reach it;
// removed when the process ends.
struct ScratchFolder {
  std::string folder;
  std::string file;
  ScratchFolder() {
    char name[] = "/tmp/kfXXXXXX";
    if (!mkdtemp(name)) std::abort();
    folder = name;
    file = folder + "/FUZZ.CMF";
  }
  ~ScratchFolder() {
    std::remove(file.c_str());
    ::rmdir(folder.c_str());
  }
};

const std::string& ScratchFile() {
  static const ScratchFolder scratch;
  return scratch.file;
}

bool WriteScratchFile(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(ScratchFile().c_str(), "wb");
  if (!file) return false;
  // An empty input may come without any bytes behind its pointer.
  const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

// A machine just switched on, without its own drivers (the harness
// installs the FM driver silent), and no song buffer yet. The machine's
// reset forgets the exit hooks: the loader's end is caught anew each time.
void FreshMachine() {
  machine::Settings bare;
  bare.host = machine::Settings::HostKind::kHeadless;
  bare.mouse_driver = false;
  bare.fm_driver_interrupt.reset();
  machine::ResetMachine(std::make_unique<host::HeadlessHost>(std::vector<host::ScriptStep>{}), bare);
  dos::AddExitHook(ThrowProgramEnded);
  song_buffer_allocated = false;
  song_buffer_start = kNilPointer;
}

}  // namespace

void PlayArbitrarySong(const uint8_t* data, size_t size) {
  if (size > kMaxFileBytes) size = kMaxFileBytes;
  FreshMachine();
  fmdrv::ResidentDriver& driver = fmdrv::InstallDriver(fmdrv::kDefaultInterrupt, kRate);
  driver.chip().set_sounding(false);
  if (!WriteScratchFile(data, size)) std::abort();

  HugePointer behind;
  try {
    behind = LoadSong(ScratchFile());
  } catch (const ProgramEnded&) {
    return;  // the next reset closes the file and removes the driver
  }
  audition_stream_ptr = behind;

  // The first instrument, shown as the editor shows it on entry.
  current_instrument_ptr = instrument_block_ptr;
  current_instrument = 0;
  FetchInstrument(current_instrument_ptr);
  instrument_number = 1;
  ShowInstrument(true);

  // The rest of the file behind the loaded part: the song's music block.
  const uint32_t loaded = machine::LinearAddress(behind.segment, behind.offset) -
                          machine::LinearAddress(song_buffer_start.segment, song_buffer_start.offset);
  HugePointer write = behind;
  for (size_t i = loaded; i < size; ++i) {
    WriteAt(write, data[i]);
    StepForward(write);
  }

  InitFmDriver();
  PlayMusic(song_buffer_start);
  int16_t block[kBlockFrames];
  for (int i = 0; i < kPlayBlocks && driver.playing() && driver.ticks_since_play() < kMaxTicks; ++i)
    driver.Render(block, kBlockFrames);
  StopMusic();
  fmdrv::Uninstall();
}
