// The session fuzz harness: a song and a script from one input, run as a whole editor session.

#include "fuzz/session_fuzz_harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "driver/fm_driver_access.h"
#include "fuzz/fresh_machine.h"
#include "fuzz/program_end.h"
#include "fuzz/scratch_file.h"
#include "fuzz/scratch_folder.h"
#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "shell/startup.h"

namespace {

constexpr size_t kMaxSongBytes = 1 << 16;
// Bounds on one input's time: steps, and the reads each may hold for.
constexpr size_t kMaxSteps = 1024;
constexpr size_t kStepBytes = 4;

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(uint8_t(c));
    std::fclose(file);
  }
  return bytes;
}

// A point of the screen from two bytes and the low bits of a third, so
// that every pixel can be reached.
int X(uint8_t a, uint8_t c) { return std::min(639, a * 640 / 256 + (c & 3)); }
int Y(uint8_t b, uint8_t c) { return std::min(479, b * 480 / 256 + ((c >> 2) & 1)); }

char NameCharacter(uint8_t v) { return v % 36 < 10 ? char('0' + v % 36) : char('a' + v % 36 - 10); }

}  // namespace

std::vector<host::ScriptStep> DecodeSessionScript(const uint8_t* data, size_t size) {
  using host::ScriptStep;
  std::vector<ScriptStep> steps;
  for (size_t at = 0; at + kStepBytes <= size && steps.size() < kMaxSteps; at += kStepBytes) {
    const uint8_t k = data[at], a = data[at + 1], b = data[at + 2], c = data[at + 3];
    const int count = (c >> 3) + 1;  // 1-32
    ScriptStep step;
    step.x = X(a, c);
    step.y = Y(b, c);
    switch (k % 10) {
      case 0:
      case 1:
      case 2:
      case 3: {  // a person's click, mostly with the left button
        step.kind = ScriptStep::kClick;
        step.buttons = uint16_t((k >> 4) % 8 == 0 ? 1 : (k >> 4) % 8);
        steps.push_back(step);
        break;
      }
      case 4:  // a held press
        step.kind = ScriptStep::kPress;
        step.buttons = uint16_t((k >> 4) % 8 == 0 ? 1 : (k >> 4) % 8);
        step.reads = count * 4;
        steps.push_back(step);
        break;
      case 5:
        step.kind = ScriptStep::kRelease;
        step.reads = count;
        steps.push_back(step);
        break;
      case 6:  // any key codes
        step.kind = ScriptStep::kKeys;
        step.keys = (k & 0x10) ? std::vector<uint8_t>{a} : std::vector<uint8_t>{a, b};
        steps.push_back(step);
        break;
      case 7:  // letters and digits, as a name is typed
        step.kind = ScriptStep::kKeys;
        step.keys = {uint8_t(NameCharacter(a)), uint8_t(NameCharacter(b))};
        steps.push_back(step);
        break;
      case 8:
        step.kind = ScriptStep::kWait;
        step.milliseconds = count * 8;
        steps.push_back(step);
        break;
      default: step.kind = ScriptStep::kMove; steps.push_back(step);
    }
  }
  return steps;
}

void RunArbitrarySession(const uint8_t* data, size_t size) {
  size_t song_size = size >= 2 ? size_t(data[0] | data[1] << 8) : 0;
  song_size = std::min({song_size, size >= 2 ? size - 2 : 0, kMaxSongBytes});
  const uint8_t* song = data + std::min<size_t>(size, 2);
  const uint8_t* script = song + song_size;
  const size_t script_size = size - std::min<size_t>(size, 2) - song_size;

  fuzz::InScratchFolder in_scratch;
  fuzz::EmptyScratchFolder();
  // The song twice, so that Load has another to pick, and an instrument
  // file that a save may meet.
  const uint8_t sbi[52] = {'S', 'B', 'I', 0x1A, 'O', 'L', 'D'};
  fuzz::WriteScratchFile("SONG.CMF", song, song_size);
  fuzz::WriteScratchFile("OTHER.CMF", song, song_size);
  fuzz::WriteScratchFile("OLD.SBI", sbi, sizeof sbi);

  fuzz::FreshMachine(DecodeSessionScript(script, script_size), /*mouse_driver=*/true);
  fmdrv::Install(fmdrv::kDefaultInterrupt);
  fmdrv::InstalledDriver()->chip().set_sounding(false);

  try {
    InitFmDriver();
    RunProgram({"SONG.CMF"});
  } catch (const fuzz::ProgramEnded&) {
  }
  // However the session ended, nothing sounds on, and the program never
  // writes a song.
  fmdrv::ResidentDriver* driver = fmdrv::InstalledDriver();
  if (driver->playing()) std::abort();
  for (uint8_t channel = 0; channel < 9; ++channel)
    if (driver->chip().Shadow(uint8_t(0xB0 + channel)) & 0x20) std::abort();
  const std::vector<uint8_t> kept(song, song + song_size);
  if (ReadFile("SONG.CMF") != kept || ReadFile("OTHER.CMF") != kept) std::abort();
}
