// The FM driver's figures: whole-song render speed against AdPlug's CMF
// player on the same emulator and songs (seconds of music per second of
// work, and their ratio), and the latency from the play call to the first
// sound.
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
#include "tests/adplug_song.h"
#include "tests/fmdrv_test_support.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlockFrames = 1024;
constexpr double kMostSeconds = 900;  // a song that never ends stops here
using fmdrv_test::kSongSegment;

// The corpus songs that are songs (NECRONOM.CMF is another format).
const char* const kSongs[] = {"2.CMF", "SNDTRACK.CMF", "michaeld.cmf"};

std::filesystem::path SongPath(const std::string& name) { return std::filesystem::path(KLANGFORMER_CORPUS_DIR) / name; }

std::vector<uint8_t> SongBytes(const std::string& name) {
  std::ifstream in(SongPath(name), std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The song from its start to its end through our driver; returns the
// seconds of music rendered.
double RenderOurs(const std::vector<uint8_t>& song) {
  std::vector<int16_t> block(kBlockFrames);
  fmdrv::ResidentDriver driver(kRate);
  fmdrv_test::PlaceAndStartCmf(driver, song);
  long done = 0;
  while (driver.playing() && done < long(kMostSeconds * kRate)) {
    driver.Render(block.data(), kBlockFrames);
    done += kBlockFrames;
  }
  benchmark::DoNotOptimize(block.data());
  return double(done) / kRate;
}

// The same song through AdPlug's player on the same emulator for the
// song's length as our driver plays it (the player starts a finished song
// again rather than stopping), paced the player's own way: samples until
// the next update, fractions kept.
double RenderAdPlug(const std::filesystem::path& song, double seconds) {
  std::vector<short> stereo(2 * kBlockFrames);
  CNemuopl opl(kRate);
  CcmfPlayer player(&opl);
  CProvider_Filesystem files;
  player.load(song.string(), files);
  double due = 0;
  long done = 0;
  while (done < long(seconds * kRate)) {
    if (due < 1) {
      player.update();
      due += kRate / player.getrefresh();
    }
    const int n = std::min<int>(kBlockFrames, std::max(1, int(due)));
    opl.update(stereo.data(), n);
    due -= n;
    done += n;
  }
  benchmark::DoNotOptimize(stereo.data());
  return double(done) / kRate;
}

template <typename Render>
double Seconds(Render render, double& music) {
  const auto t0 = std::chrono::steady_clock::now();
  music = render();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The corpus songs, each whole, through both players in one run, their
// order swapped from one iteration to the next so that neither always runs
// on a warm or a cold machine. Figures: seconds of music per second of
// work for each, over all songs, and their one ratio (above 1: we are
// faster). The fastest iteration of each counts, as the one least
// disturbed by other work on the machine.
void WholeSongs(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> songs;
  std::vector<double> lengths;
  std::vector<std::filesystem::path> adplug_songs;
  for (const char* name : kSongs) {
    songs.push_back(SongBytes(name));
    if (songs.back().size() < 0x28) return state.SkipWithError("no corpus song");
    // AdPlug's player is handed the song in the form it reads correctly, so
    // that both players play the same notes (see tests/adplug_song.h).
    adplug_songs.push_back(std::filesystem::temp_directory_path() / ("render_bench_" + std::string(name)));
    const std::vector<uint8_t> fixed = fmdrv_test::WithNoteOffsAsZeroVelocity(songs.back());
    std::ofstream(adplug_songs.back(), std::ios::binary)
        .write(reinterpret_cast<const char*>(fixed.data()), long(fixed.size()));
  }
  double music = 0;
  for (const auto& song : songs) {
    lengths.push_back(RenderOurs(song));
    music += lengths.back();
  }
  double ours_best = 1e9, theirs_best = 1e9;
  bool ours_first = true;
  for (auto _ : state) {
    double ours = 0, theirs = 0, unused = 0;
    for (size_t i = 0; i < songs.size(); ++i) {
      const auto our_render = [&] { return RenderOurs(songs[i]); };
      const auto their_render = [&] { return RenderAdPlug(adplug_songs[i], lengths[i]); };
      if (ours_first) {
        ours += Seconds(our_render, unused);
        theirs += Seconds(their_render, unused);
      } else {
        theirs += Seconds(their_render, unused);
        ours += Seconds(our_render, unused);
      }
    }
    ours_first = !ours_first;
    ours_best = std::min(ours_best, ours);
    theirs_best = std::min(theirs_best, theirs);
  }
  state.counters["music_s"] = music;
  state.counters["ours_music_s_per_s"] = music / ours_best;
  state.counters["adplug_music_s_per_s"] = music / theirs_best;
  state.counters["ours_speed_over_adplug"] = theirs_best / ours_best;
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

BENCHMARK(WholeSongs)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(FramesToFirstSound)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
