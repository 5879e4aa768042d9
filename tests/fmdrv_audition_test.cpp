// One test note as the editor sounds it: clock 96 ticks per second, the
// instrument table, the 15-byte audition stream. Its register writes are
// held against a golden opl.log; the samples are measured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fmdrv_test_support.h"
#include "tests/golden.h"
#include "tests/machine_fixture.h"

using namespace fmdrv_test;

namespace {

constexpr uint16_t kDivisor96 = uint16_t(fmdrv::kTimerClock / 96);

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Frequency from rising zero crossings, interpolated between samples.
double MeasureFrequency(const std::vector<int16_t>& s, size_t from, size_t to) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double at = double(i - 1) + double(-s[i - 1]) / double(s[i] - s[i - 1]);
      if (first < 0)
        first = at;
      else
        ++crossings;
      last = at;
    }
  }
  return crossings > 0 ? crossings * double(kRate) / (last - first) : 0;
}

int PeakIn(const std::vector<int16_t>& s, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(int(s[i])));
  return peak;
}

class ResidentDriverAudition : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetTestMachine();
    h_.PlaceSong({SineRecord(), SineRecord()}, AuditionStream(69, 1));
    h_.Call(fmdrv::kSetClockRate, kDivisor96);
  }
  DriverHarness h_;
};

TEST_F(ResidentDriverAudition, RegisterWritesOfOneNoteMatchTheGolden) {
  const std::string actual_path = (std::filesystem::temp_directory_path() / "fmdrv_one_note_opl.log").string();
  // A driver of its own, its log open from the first write.
  std::unique_ptr<fmdrv::CaptureLog> capture = OpenCapture(actual_path, "");
  ASSERT_TRUE(capture);
  DriverHarness h(std::move(capture));
  h.PlaceSong({SineRecord(), SineRecord()}, AuditionStream(69, 1));
  h.Call(fmdrv::kSetClockRate, kDivisor96);
  h.Render(100);
  h.Play();
  h.RenderUntilEnd(kRate * 3);
  EXPECT_EQ(h.Call(fmdrv::kStopMusic), fmdrv::kNotPlaying) << "the stream ended the music by itself";
  ASSERT_TRUE(h.driver.FinishCapture());
  const std::string actual = ReadText(actual_path);

  EXPECT_TRUE(test::TextMatchesGolden("fmdrv_one_note.log", actual)) << "actual log in " << actual_path;
}

TEST_F(ResidentDriverAudition, NoteSixtyNineSoundsAtTheDriversA) {
  h_.Play();
  const std::vector<int16_t> s = h_.Render(kRate);  // the note lasts 128 ticks, 1.33 s
  // 577 × 49716 / 2^16 = 437.7 Hz: the driver's A, about 9 cents flat.
  const double hz = MeasureFrequency(s, kRate / 10, kRate);
  EXPECT_NEAR(hz, 440.0, 4.4) << "within 1 %";
  EXPECT_NEAR(hz, 577 * 49716.0 / 65536.0, 0.5);
  EXPECT_LT(PeakIn(s, 0, s.size()), 32767) << "no clipping";
}

TEST_F(ResidentDriverAudition, SilentSoonAfterKeyOffWithAFastRelease) {
  h_.Play();
  const uint64_t key_off = TickSample(0, 1 + 127, kDivisor96);
  const std::vector<int16_t> s = h_.Render(int(key_off) + kRate / 2);
  const auto b0 = h_.WritesTo(0xB0);
  ASSERT_GE(b0.size(), 3u);
  EXPECT_EQ(b0[2].sample, key_off) << "the note ends 127 ticks after it began";
  EXPECT_GT(PeakIn(s, key_off - kRate / 10, key_off), 2000) << "sounding until key-off";
  // Release rate 15: gone within a few milliseconds.
  EXPECT_LT(PeakIn(s, key_off + kRate / 50, s.size()), 16);
}

TEST_F(ResidentDriverAudition, StopCutsTheNoteShort) {
  h_.Play();
  std::vector<int16_t> s = h_.Render(kRate / 4);
  EXPECT_EQ(h_.Call(fmdrv::kStopMusic), 0);
  const std::vector<int16_t> after = h_.Render(kRate / 4);
  EXPECT_GT(PeakIn(s, kRate / 8, s.size()), 2000);
  EXPECT_LT(PeakIn(after, kRate / 50, after.size()), 16);
}

}  // namespace

namespace {

// A silent, idle chip is not run (an editor waiting for the mouse costs no
// processor time), but never while something could still sound.
TEST_F(ResidentDriverAudition, TheChipRestsOnlyWhenNothingCanSound) {
  EXPECT_FALSE(h_.driver.chip().resting()) << "the reset was just written";
  h_.Render(kRate / 5);
  EXPECT_TRUE(h_.driver.chip().resting()) << "idle after reset";
  const uint64_t start = h_.driver.chip().sample_position();
  h_.Play();
  EXPECT_FALSE(h_.driver.chip().resting()) << "a write wakes it";
  const uint64_t key_off = TickSample(start, 1 + 127, kDivisor96);
  h_.Render(int(key_off - start) - 10);
  EXPECT_FALSE(h_.driver.chip().resting()) << "a key is down";
  const std::vector<int16_t> tail = h_.Render(kRate / 2);
  EXPECT_TRUE(h_.driver.chip().resting()) << "released and silent";
  EXPECT_GT(PeakIn(tail, 0, 20), 2000) << "the note still sounded up to its end";

  // A keyed-on voice whose attack never rises is silent but not at rest.
  machine::ClearMemory();
  DriverHarness slow;
  Record never = SineRecord();
  never[5] = 0x00;  // carrier attack rate 0
  slow.PlaceSong({never}, {0x00, 0xC0, 0x00, 0x00, 0x90, 69, 0x7F, 0x7F, 0x7F, 0x7F, 0x00, 0xFF, 0x2F, 0x00});
  slow.Call(fmdrv::kSetClockRate, kDivisor96);
  slow.Play();
  slow.Render(kRate / 2);
  EXPECT_FALSE(slow.driver.chip().resting());
  EXPECT_FALSE(slow.driver.Resting());
}

// What hosts and the render tool ask: once the sound rests, nothing but
// exact silence follows until the next call, and it rests within a tenth
// of a second of the last audible sample once the music is over.
TEST_F(ResidentDriverAudition, TheSoundRestsOnceItHasDiedAwayAndOnlySilenceFollows) {
  h_.Render(kRate / 5);
  EXPECT_TRUE(h_.driver.Resting()) << "idle after reset";
  h_.Play();
  EXPECT_FALSE(h_.driver.Resting()) << "the note was started";
  constexpr int kBlock = kRate / 1000;
  int64_t last_audible = -1, rested_at = -1;
  for (int64_t at = 0; at < kRate * 3; at += kBlock) {
    const bool resting_before = h_.driver.Resting();
    const std::vector<int16_t> block = h_.Render(kBlock);
    for (int i = 0; i < kBlock; ++i) {
      if (resting_before) {
        ASSERT_EQ(block[size_t(i)], 0) << "a resting driver sounded at sample " << at + i;
      }
      if (std::abs(block[size_t(i)]) > fmdrv::kSilenceLevel) last_audible = at + i;
    }
    if (h_.driver.playing()) {
      EXPECT_FALSE(h_.driver.Resting()) << "music runs at sample " << at;
    }
    if (rested_at < 0 && h_.driver.Resting()) rested_at = at + kBlock;
  }
  ASSERT_GT(last_audible, 0) << "the note sounded";
  ASSERT_GT(rested_at, 0) << "the sound came to rest";
  EXPECT_LE(rested_at - last_audible, kRate / 10 + kBlock);
}

// A host with no device pulling lets the time of a rest pass without
// making it: the driver is then exactly where rendering would have left it.
TEST_F(ResidentDriverAudition, PassingARestIsRenderingItsSilence) {
  DriverHarness rendered;
  rendered.PlaceSong({SineRecord(), SineRecord()}, AuditionStream(69, 1));
  rendered.Call(fmdrv::kSetClockRate, kDivisor96);
  for (DriverHarness* d : {&h_, &rendered}) {
    d->Play();
    d->Render(kRate * 2);
    ASSERT_TRUE(d->driver.Resting());
  }
  constexpr uint64_t kRest = uint64_t(kRate) * 7 + 12345;  // not a whole number of timer periods
  h_.driver.Pass(kRest);
  rendered.Render(int(kRest));
  EXPECT_EQ(h_.driver.chip().sample_position(), rendered.driver.chip().sample_position());
  h_.Play();
  rendered.Play();
  EXPECT_EQ(h_.Render(kRate), rendered.Render(kRate)) << "the next note comes at the same samples";
}

}  // namespace
