// The driver's timer in output samples: kTimerClock / divisor Hz counted by an
// integer sum. The first group plays d0 + 1 ticks after play (the counter
// starts at d0 and the group runs when it falls below zero); every later
// group with delta d follows its predecessor by d ticks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "song/midi_number.h"
#include "tests/fmdrv_test_support.h"
#include "tests/machine_fixture.h"
#include "tests/song_corpus.h"

using namespace fmdrv_test;

namespace {

struct TimingCase {
  uint16_t divisor;
  std::vector<uint32_t> deltas;  // before each note-on group
};

class ResidentDriverTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(ResidentDriverTiming, GroupsFallOnTheirTickSamples) {
  test::ResetTestMachine();
  const TimingCase& c = GetParam();
  DriverHarness h;
  std::vector<uint8_t> music;
  for (size_t i = 0; i < c.deltas.size(); ++i) {
    AppendMidiNumber(music, c.deltas[i]);
    // Each group: a note on voice i's channel, so each writes one B0h key-on.
    music.insert(music.end(), {uint8_t(0x90 | i), uint8_t(60 + i), 0x40});
  }
  music.insert(music.end(), {0x01, 0xFF, 0x2F, 0x00});
  h.PlaceSong({SineRecord()}, music);
  h.Call(fmdrv::kSetClockRate, c.divisor);
  h.Render(777);  // play does not start at sample 0
  const uint64_t start = h.driver.chip().sample_position();
  h.Play();
  h.RenderUntilEnd(uint64_t(kRate) * 60);

  std::vector<uint64_t> key_on_samples;
  for (const Write& w : h.writes)
    if (w.reg >= 0xB0 && w.reg <= 0xB8 && (w.value & 0x20)) key_on_samples.push_back(w.sample);
  ASSERT_EQ(key_on_samples.size(), c.deltas.size());
  uint64_t tick = c.deltas[0] + 1;
  for (size_t i = 0; i < c.deltas.size(); ++i) {
    if (i > 0) tick += c.deltas[i];
    EXPECT_EQ(key_on_samples[i], TickSample(start, tick, c.divisor)) << "group " << i << " at tick " << tick;
  }
}

INSTANTIATE_TEST_SUITE_P(Divisors, ResidentDriverTiming,
                         ::testing::Values(TimingCase{12428, {0, 1, 5, 127}},  // 96 ticks per second (96.0074 Hz)
                                           TimingCase{fmdrv::kDefaultDivisor, {3, 200, 1}},  // 64 Hz, two-byte delta
                                           TimingCase{1193, {0, 0x4000, 2}},  // 1000 Hz, three-byte delta
                                           TimingCase{0, {0, 2}}),            // divisor 0 counts 65536
                         [](const auto& param_info) { return "Divisor" + std::to_string(param_info.param.divisor); });

TEST(ResidentDriverTimingDrift, TicksOfALongSongStayOnTheSampleGrid) {
  // 96 Hz for thirty simulated seconds: the integer sum neither drifts nor
  // rounds each period on its own (499.96 samples per tick).
  test::ResetTestMachine();
  DriverHarness h;
  std::vector<uint8_t> music = {0x00, 0x90, 0x40, 0x40};
  AppendMidiNumber(music, 96 * 30);
  music.insert(music.end(), {0x90, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00});
  h.PlaceSong({SineRecord()}, music);
  h.Call(fmdrv::kSetClockRate, 12428);
  h.Play();
  h.RenderUntilEnd(uint64_t(kRate) * 40);
  const auto b0 = h.WritesTo(0xB0);
  ASSERT_GE(b0.size(), 2u);
  EXPECT_EQ(b0[b0.size() - 2].sample, TickSample(0, 1 + 96 * 30, 12428));
  EXPECT_EQ(h.driver.ticks_since_play(), 1u + 96 * 30);
}

// Clocks near and above the sample rate put several ticks in one output
// sample; the tempo must not depend on how the host cuts its blocks.
struct FastClockCase {
  uint16_t divisor;
  int block;
};

std::vector<FastClockCase> FastClockCases() {
  std::vector<FastClockCase> cases;
  for (int block : {1, 7, 1024})
    for (uint16_t divisor = 1; divisor <= 30; ++divisor) cases.push_back({divisor, block});
  return cases;
}

class ResidentDriverFastClock : public ::testing::TestWithParam<FastClockCase> {};

TEST_P(ResidentDriverFastClock, EveryTickRunsWhateverTheBlockSize) {
  test::ResetTestMachine();
  const FastClockCase& c = GetParam();
  DriverHarness h;
  h.driver.chip().set_sounding(false);
  const std::vector<uint32_t> deltas = {0, 1, 0, 5, 127, 300};
  std::vector<uint8_t> music;
  for (size_t i = 0; i < deltas.size(); ++i) {
    AppendMidiNumber(music, deltas[i]);
    music.insert(music.end(), {uint8_t(0x90 | i), uint8_t(60 + i), 0x40});
  }
  music.insert(music.end(), {0x01, 0xFF, 0x2F, 0x00});
  h.PlaceSong({SineRecord()}, music);
  h.Call(fmdrv::kSetClockRate, c.divisor);
  h.Render(777);
  const uint64_t start = h.driver.chip().sample_position();
  h.Play();
  std::vector<int16_t> block(size_t(c.block));
  for (int guard = 0; h.driver.playing() && guard < kRate; guard += c.block) h.driver.Render(block.data(), c.block);
  ASSERT_FALSE(h.driver.playing()) << "the music should have ended within a second";

  std::vector<uint64_t> key_on_samples;
  for (const Write& w : h.writes)
    if (w.reg >= 0xB0 && w.reg <= 0xB8 && (w.value & 0x20)) key_on_samples.push_back(w.sample);
  ASSERT_EQ(key_on_samples.size(), deltas.size());
  uint64_t tick = deltas[0] + 1;
  for (size_t i = 0; i < deltas.size(); ++i) {
    if (i > 0) tick += deltas[i];
    EXPECT_EQ(key_on_samples[i], TickSample(start, tick, c.divisor)) << "group " << i << " at tick " << tick;
  }
  // The end one tick after the last group.
  EXPECT_EQ(h.driver.ticks_since_play(), tick + 1);
}

INSTANTIATE_TEST_SUITE_P(DivisorsAndBlocks, ResidentDriverFastClock, ::testing::ValuesIn(FastClockCases()),
                         [](const auto& param_info) {
                           return "Divisor" + std::to_string(param_info.param.divisor) + "Block" +
                                  std::to_string(param_info.param.block);
                         });

TEST(ResidentDriverFastClockSong, ACorpusSongAtTheFastestClockPlaysInAFraction) {
  const std::filesystem::path path = std::filesystem::path(KLANGFORMER_CORPUS_DIR) / "2.CMF";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << kNoCorpus;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_LT(bytes.size(), 0x10000u);
  const auto word = [&](size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); };

  // The same music at its own clock and at 65535 ticks per second (divisor
  // 18, 66288 Hz): the same number of ticks, in proportionally less time.
  uint64_t ticks[2] = {};
  uint64_t frames[2] = {};
  const uint16_t divisors[2] = {uint16_t(fmdrv::kTimerClock / word(0x0C)), uint16_t(fmdrv::kTimerClock / 65535)};
  for (int run = 0; run < 2; ++run) {
    test::ResetTestMachine();
    for (size_t i = 0; i < bytes.size(); ++i) machine::PokeByte(kSongSegment, uint16_t(i), bytes[i]);
    DriverHarness h;
    h.driver.chip().set_sounding(false);
    h.Call(fmdrv::kSetClockRate, divisors[run]);
    h.Call(fmdrv::kSetInstrumentTable, word(0x06), word(0x24), kSongSegment);
    h.Call(fmdrv::kPlayMusic, word(0x08), 0, kSongSegment);
    std::vector<int16_t> block(1024);
    while (h.driver.playing() && frames[run] < uint64_t(kRate) * 600) {
      h.driver.Render(block.data(), 1024);
      frames[run] += 1024;
    }
    ASSERT_FALSE(h.driver.playing());
    ticks[run] = h.driver.ticks_since_play();
  }
  EXPECT_EQ(ticks[1], ticks[0]);
  const double seconds = double(frames[1]) / kRate;
  const double expected = double(ticks[0]) * divisors[1] / fmdrv::kTimerClock;
  EXPECT_NEAR(seconds, expected, 1024.0 / kRate);
  EXPECT_LT(seconds, 0.5);
}

}  // namespace
