// The editor run in the test's own process on a song of the test's own.

#include "tests/editor_session.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "driver/fm_driver_access.h"
#include "editor/editor_loop.h"
#include "editor/mouse_services.h"
#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"
#include "song/instrument_record.h"
#include "song/song_buffer.h"
#include "tests/cmf_fixture.h"
#include "tests/machine_fixture.h"

namespace {

constexpr int kRate = 48000;
constexpr uint64_t kReadLimit = 200'000;
// When the readings are used up: " Abbruch " of a dialog (an empty spot of
// the editor), then Exit, each press and release held for two reads.
const MouseReading kEnding[] = {{1, 570, 290}, {1, 570, 290}, {0, 570, 290}, {0, 570, 290},
                                {1, 600, 466}, {1, 600, 466}, {0, 600, 466}, {0, 600, 466}};

EditorSession* running = nullptr;

void MouseService(machine::Registers& r) {
  if (r.ax == 0) r.ax = 0xFFFF;
  if (r.ax != 3 || !running) return;
  running->NextReading(r);
}

}  // namespace

void EditorSession::SetUp() {
  DosScratchDirectory::SetUp();
  test::ResetTestMachine();
  song_buffer_allocated = false;
  song_buffer_start = kNilPointer;
  work_record = {};
  machine::InstallService(kMouseInterrupt, machine::FarPointer{machine::kMouseDriverSegment, 0x0010}, MouseService);
  auto capture = std::make_unique<fmdrv::CaptureLog>();
  capture->Open("opl.log", "fmdrv.log", kRate);
  fmdrv::InstallDriver(0x80, std::make_unique<fmdrv::ResidentDriver>(kRate, nullptr, std::move(capture)));
  InitFmDriver();
  running = this;
}

void EditorSession::TearDown() {
  running = nullptr;
  fmdrv::Uninstall();
  machine::ResetInterrupts();
  DosScratchDirectory::TearDown();
}

void EditorSession::NextReading(machine::Registers& r) {
  if (++reads_ > kReadLimit) throw std::runtime_error("the editor did not end");
  int16_t frames[kRate / 1000];
  fmdrv::InstalledDriver()->Render(frames, kRate / 1000);
  MouseReading reading = kEnding[ending_reads_ % std::size(kEnding)];
  if (!readings_.empty()) {
    reading = readings_.front();
    readings_.pop_front();
    if (reading.before) reading.before();
  } else {
    ++ending_reads_;
  }
  r.bx = reading.buttons;
  r.cx = uint16_t(reading.x);
  r.dx = uint16_t(reading.y);
}

void EditorSession::LoadSongBytes(const std::vector<uint8_t>& bytes) {
  WriteFileBytes("SONG.CMF", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  audition_stream_ptr = LoadSong("SONG.CMF");
}

void EditorSession::LoadNumberedSong(int count, uint16_t count_word) {
  CmfFixture song;
  for (int k = 0; k < count; ++k) song.instruments.push_back(NumberedInstrument(k));
  song.instrument_count_word = count_word;
  LoadSongBytes(BuildCmf(song));
}

void EditorSession::Click(int x, int y, uint16_t buttons) { Hold(x, y, 2, buttons); }

void EditorSession::Hold(int x, int y, int reads, uint16_t buttons) {
  for (int i = 0; i < reads; ++i) readings_.push_back({buttons, int16_t(x), int16_t(y)});
  // The release for two reads: the one that ends the press's handling and
  // the one that waits for the next press.
  readings_.push_back({0, int16_t(x), int16_t(y)});
  readings_.push_back({0, int16_t(x), int16_t(y)});
}

void EditorSession::RunEditor() {
  try {
    EditorLoop(instrument_block_ptr, 0);
  } catch (const std::runtime_error& e) {
    ADD_FAILURE() << e.what();
  }
}

std::vector<std::string> EditorSession::DriverCalls() const {
  std::vector<std::string> calls;
  std::ifstream in("fmdrv.log");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string sample, name;
    fields >> sample >> name;
    calls.push_back(name);
  }
  return calls;
}

std::vector<std::string> EditorSession::DriverLines(const std::string& function) const {
  std::vector<std::string> lines;
  std::ifstream in("fmdrv.log");
  std::string line;
  while (std::getline(in, line))
    if (line.find(" " + function + " ") != std::string::npos) lines.push_back(line);
  return lines;
}
