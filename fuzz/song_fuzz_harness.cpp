// The song fuzz harness: one input loaded, shown and played as a song.

#include "fuzz/song_fuzz_harness.h"

#include <vector>

#include "driver/fm_driver_access.h"
#include "editor/editor_state.h"
#include "editor/parameter_display.h"
#include "fuzz/fresh_machine.h"
#include "fuzz/program_end.h"
#include "fuzz/scratch_file.h"
#include "fuzz/scratch_folder.h"
#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/dos.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/memory.h"
#include "song/instrument_record.h"
#include "song/song_buffer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlockFrames = kRate / 100;
constexpr int kPlayBlocks = 200;      // two seconds
constexpr uint64_t kMaxTicks = 8192;  // fast clocks: enough ticks to reach the events
constexpr size_t kMaxFileBytes = 1 << 16;
constexpr char kSongName[] = "FUZZ.CMF";
// The driver's end of music.
constexpr uint8_t kEndOfMusic = 0xFC;

}  // namespace

void PlayArbitrarySong(const uint8_t* data, size_t size) {
  if (size > kMaxFileBytes) size = kMaxFileBytes;
  const fuzz::InScratchFolder in_scratch;
  fuzz::FreshMachine();
  fmdrv::ResidentDriver& driver = fmdrv::InstallDriver(fmdrv::kDefaultInterrupt, kRate);
  driver.chip().set_sounding(false);
  fuzz::WriteScratchFile(kSongName, data, size);

  HugePointer behind;
  try {
    behind = LoadSong(kSongName);
  } catch (const fuzz::ProgramEnded&) {
    return;  // the next reset closes the file and removes the driver
  }
  audition_stream_ptr = behind;

  // The first instrument, shown as the editor shows it on entry.
  MoveToInstrument(0, instrument_block_ptr);
  ShowInstrument(true);

  // The rest of the file behind the loaded part: the song's music block.
  const uint32_t loaded = machine::LinearAddress(behind.segment, behind.offset) -
                          machine::LinearAddress(song_buffer_start.segment, song_buffer_start.offset);
  HugePointer write = behind;
  for (size_t i = loaded; i < size; ++i) {
    WriteAt(write, data[i]);
    StepForward(write);
  }
  // The music ends with the file, as it does for a player that reads the
  // whole file. Without this, music that runs off its file played the
  // blank memory behind it, up to a megabyte of zeros at 4096 events a
  // tick: the same few events again and again, most of the fuzzer's time.
  machine::FillMemoryFrom(machine::LinearAddress(write.segment, write.offset), kEndOfMusic);

  InitFmDriver();
  PlayMusic(song_buffer_start);
  int16_t block[kBlockFrames];
  for (int i = 0; i < kPlayBlocks && driver.playing() && driver.ticks_since_play() < kMaxTicks; ++i)
    driver.Render(block, kBlockFrames);
  StopMusic();
  fmdrv::Uninstall();
}
