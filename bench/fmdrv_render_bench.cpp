// The FM driver's figures: render speed against AdPlug's CMF player on the
// same emulator and song (seconds of music per second of work, and their
// ratio), and the latency from the play call to the first sound.
#include <adplug/cmf.h>
#include <adplug/fprovide.h>
#include <adplug/nemuopl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/fmdrv/resident_driver.h"
#include "platform/machine/memory.h"
#include "tests/fmdrv_test_support.h"

namespace {

constexpr int kRate = 48000;
constexpr int kSeconds = 30;  // of each song, from its start
using fmdrv_test::kSongSegment;

std::filesystem::path SongPath() { return std::filesystem::path(KLANGFORMER_CORPUS_DIR) / "2.CMF"; }

std::vector<uint8_t> SongBytes() {
  std::ifstream in(SongPath(), std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void StartSong(fmdrv::ResidentDriver& d) { fmdrv_test::PlaceAndStartCmf(d, SongBytes()); }

// seconds of the song through our driver.
void RenderOurs(int seconds) {
  std::vector<int16_t> block(1024);
  fmdrv::ResidentDriver driver(kRate);
  StartSong(driver);
  for (int done = 0; done < seconds * kRate; done += 1024) driver.Render(block.data(), 1024);
  benchmark::DoNotOptimize(block.data());
}

// seconds of the song through AdPlug's player on the same emulator, paced
// the player's own way: samples until the next update, fractions kept.
void RenderAdPlug(int seconds) {
  std::vector<short> stereo(2048);
  CNemuopl opl(kRate);
  CcmfPlayer player(&opl);
  CProvider_Filesystem files;
  player.load(SongPath().string(), files);
  double due = 0;
  for (long done = 0; done < long(seconds) * kRate;) {
    if (due < 1) {
      player.update();
      due += kRate / player.getrefresh();
    }
    const int n = std::min<int>(1024, std::max(1, int(due)));
    opl.update(stereo.data(), n);
    due -= n;
    done += n;
  }
  benchmark::DoNotOptimize(stereo.data());
}

void OurDriver(benchmark::State& state) {
  if (SongBytes().size() < 0x28) return state.SkipWithError("no corpus song");
  for (auto _ : state) RenderOurs(kSeconds);
  state.counters["music_s_per_s"] =
      benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void AdPlugPlayer(benchmark::State& state) {
  if (!std::filesystem::exists(SongPath())) return state.SkipWithError("no corpus song");
  for (auto _ : state) RenderAdPlug(kSeconds);
  state.counters["music_s_per_s"] =
      benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Ours against AdPlug in one run: the ratio of their times for the same
// music (above 1: we are slower).
void RatioOursToAdPlug(benchmark::State& state) {
  if (SongBytes().size() < 0x28) return state.SkipWithError("no corpus song");
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    RenderOurs(5);
    const auto t1 = std::chrono::steady_clock::now();
    RenderAdPlug(5);
    const auto t2 = std::chrono::steady_clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    theirs += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ours_over_adplug"] = ours / theirs;
}

// Frames from the play call to the first non-zero sample of a test note.
// The driver's timer runs freely, so the wait depends on where in a timer
// period the call falls: measured for calls spread over one period.
void FramesToFirstSound(benchmark::State& state) {
  machine::ClearMemory();
  const uint8_t record[16] = {0x21, 0x21, 0x3F, 0x00, 0xF0, 0xF0, 0x0F, 0x0F, 0, 0, 0};
  const uint8_t stream[15] = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x45, 0x7F, 0x7F, 0x90, 0x45, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  for (int i = 0; i < 16; ++i) machine::PokeByte(kSongSegment, uint16_t(0x100 + i), record[i]);
  for (int i = 0; i < 15; ++i) machine::PokeByte(kSongSegment, uint16_t(0x200 + i), stream[i]);
  constexpr int kPhases = 10;
  const int period_frames = kRate / 96;
  int longest = 0;
  double total = 0;
  for (auto _ : state) {
    longest = 0;
    total = 0;
    for (int phase = 0; phase < kPhases; ++phase) {
      fmdrv::ResidentDriver driver(kRate);
      driver.Call(fmdrv::kSetClockRate, fmdrv::kTimerClock / 96);
      std::vector<int16_t> before(size_t(period_frames * phase / kPhases) + 1);
      driver.Render(before.data(), int(before.size()));
      driver.Call(fmdrv::kSetInstrumentTable, 0x100, 1, kSongSegment);
      driver.Call(fmdrv::kPlayMusic, 0x200, 0, kSongSegment);
      int16_t sample = 0;
      int frames = 0;
      for (; frames < kRate; ++frames) {
        driver.Render(&sample, 1);
        if (sample != 0) break;
      }
      longest = std::max(longest, frames);
      total += frames;
    }
  }
  state.counters["mean_frames"] = total / kPhases;
  state.counters["mean_ms"] = total / kPhases * 1000.0 / kRate;
  state.counters["longest_ms"] = longest * 1000.0 / kRate;
}

}  // namespace

BENCHMARK(OurDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(AdPlugPlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(RatioOursToAdPlug)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FramesToFirstSound)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
