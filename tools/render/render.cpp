// klangformer-render SONG.cmf OUT.wav [--opl-log FILE] [--seconds N] [--rate R]
//
// Plays a CMF song through the resident FM driver with the editor's own
// driver calls (clock, instrument table, play through the driver's
// interrupt) and writes what the chip sounds as a 16-bit mono WAV, as fast
// as the emulation runs.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/fm_driver_access.h"
#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/host/wav_file.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"
#include "song/song_buffer.h"

namespace {

constexpr uint16_t kSongSegment = machine::kFirstFreeSegment;
constexpr int kBlockFrames = 1024;

struct Options {
  std::string song, wav, opl_log;
  double seconds = 600;
  int rate = 48000;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--opl-log" && has_value)
      o.opl_log = argv[++i];
    else if (arg == "--seconds" && has_value)
      o.seconds = std::atof(argv[++i]);
    else if (arg == "--rate" && has_value)
      o.rate = std::atoi(argv[++i]);
    else if (arg.rfind("--", 0) == 0)
      return false;
    else
      positional.push_back(arg);
  }
  if (positional.size() != 2 || o.rate < 1000 || o.rate > 200000 || o.seconds < 0) return false;
  o.song = positional[0];
  o.wav = positional[1];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: klangformer-render SONG.cmf OUT.wav [--opl-log FILE] [--seconds N] [--rate R]\n");
    return 2;
  }
  std::ifstream in(o.song, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const uint32_t room = uint32_t(machine::kEndOfConventionalMemory - kSongSegment) * 16;
  if (!in.eof() && !in.good()) {
    std::fprintf(stderr, "cannot read %s\n", o.song.c_str());
    return 1;
  }
  if (bytes.size() < 0x26 || bytes.size() > room) {
    std::fprintf(stderr, "%s: not a song that fits (%zu bytes)\n", o.song.c_str(), bytes.size());
    return 1;
  }
  const uint32_t base = machine::LinearAddress(kSongSegment, 0);
  for (size_t i = 0; i < bytes.size(); ++i) machine::WriteByte(base + uint32_t(i), bytes[i]);

  fmdrv::ResidentDriver& driver = fmdrv::InstallDriver(fmdrv::kDefaultInterrupt, o.rate);
  if (!o.opl_log.empty() && !driver.StartCapture(o.opl_log, "")) {
    std::fprintf(stderr, "cannot write %s\n", o.opl_log.c_str());
    return 1;
  }

  // The editor's own calls: the driver layer's start (find, reset, status
  // byte), then clock, instrument table and play.
  const HugePointer song{kSongSegment, 0};
  const uint16_t count = SongWord(song, kHeaderInstrumentCount);
  if (count > 128) {
    std::fprintf(stderr, "%s: %u instruments, more than the driver takes (128)\n", o.song.c_str(), count);
    return 1;
  }
  InitFmDriver();
  PlayMusic(song);

  const uint64_t limit = uint64_t(o.seconds * o.rate);
  std::vector<int16_t> samples;
  while (driver.playing() && samples.size() < limit) {
    const size_t at = samples.size();
    const int n = int(std::min<uint64_t>(kBlockFrames, limit - at));
    samples.resize(at + size_t(n));
    driver.Render(samples.data() + at, n);
  }
  if (!host::WriteWavFile(o.wav, samples, o.rate)) {
    std::fprintf(stderr, "cannot write %s\n", o.wav.c_str());
    return 1;
  }
  std::printf("%s: %.1f s rendered%s\n", o.song.c_str(), double(samples.size()) / o.rate,
              driver.playing() ? " (time limit reached)" : "");
  return 0;
}
