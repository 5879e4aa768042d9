#include "fuzz/song_fuzz_harness.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "driver/fm_driver_access.h"
#include "editor/editor_state.h"
#include "editor/parameter_display.h"
#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/host/headless_host.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"
#include "platform/machine_reset.h"
#include "song/instrument_record.h"
#include "song/song_buffer.h"

namespace {
constexpr uint32_t kMaxSongBytes = 65536;
constexpr int kRate = 48000;
}  // namespace

void PlayArbitrarySong(const uint8_t* data, size_t size) {
  machine::Settings bare;
  bare.host = machine::Settings::HostKind::kHeadless;
  bare.mouse_driver = false;
  bare.fm_driver_interrupt.reset();
  machine::ResetMachine(std::make_unique<host::HeadlessHost>(std::vector<host::ScriptStep>{}), bare);
  fmdrv::ResidentDriver& driver = fmdrv::InstallDriver(fmdrv::kDefaultInterrupt, kRate);

  const HugePointer song{machine::kFirstFreeSegment, 0};
  const uint32_t base = machine::LinearAddress(song.segment, song.offset);
  const size_t length = std::min<size_t>(size, kMaxSongBytes);
  for (size_t i = 0; i < length; ++i) machine::WriteByte(base + uint32_t(i), data[i]);

  // The first instrument where the header says, shown as the editor would.
  HugePointer instrument = song;
  for (uint16_t i = 0; i < SongWord(song, kHeaderInstrumentOffset); ++i) StepForward(instrument);
  FetchInstrument(instrument);
  instrument_number = 1;
  ShowInstrument(true);

  InitFmDriver();
  PlayMusic(song);
  int16_t block[480];
  for (int ms = 0; ms < 2000 && driver.playing(); ms += 10) driver.Render(block, 480);
  StopMusic();
  fmdrv::Uninstall();
}
