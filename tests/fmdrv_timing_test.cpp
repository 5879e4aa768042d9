// The driver's timer in output samples: kTimerClock / divisor Hz counted by an
// integer sum. The first group plays d0 + 1 ticks after play (the counter
// starts at d0 and the group runs when it falls below zero); every later
// group with delta d follows its predecessor by d ticks.
#include <gtest/gtest.h>

#include "song/midi_number.h"
#include "tests/fmdrv_test_support.h"
#include "tests/machine_fixture.h"

using namespace fmdrv_test;

namespace {

struct TimingCase {
  uint16_t divisor;
  std::vector<uint32_t> deltas;  // before each note-on group
};

class FmDriverTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(FmDriverTiming, GroupsFallOnTheirTickSamples) {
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

INSTANTIATE_TEST_SUITE_P(Divisors, FmDriverTiming,
                         ::testing::Values(TimingCase{12428, {0, 1, 5, 127}},  // 96 ticks per second (96.0074 Hz)
                                           TimingCase{fmdrv::kDefaultDivisor, {3, 200, 1}},  // 64 Hz, two-byte delta
                                           TimingCase{1193, {0, 0x4000, 2}},  // 1000 Hz, three-byte delta
                                           TimingCase{0, {0, 2}}),            // divisor 0 counts 65536
                         [](const auto& param_info) { return "Divisor" + std::to_string(param_info.param.divisor); });

TEST(FmDriverTimingDrift, TicksOfALongSongStayOnTheSampleGrid) {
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

}  // namespace
