// The chip's rest against a core that never rests: the same register
// writes at the same samples replayed on a bare Nuked core, which runs
// every sample. Where our chip rests it gives exact zeros and the bare
// core the faded operators' residue (silence by IsSilentSample); every
// other sample must be the same, bit for bit, after short rests and long
// ones, through the render path and through the hosts' Pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fmdrv/opl_core.h"
#include "tests/fmdrv_test_support.h"
#include "tests/machine_fixture.h"
#include "tests/song_corpus.h"

namespace {

using namespace fmdrv_test;

// A core fed the chip's writes, run over every sample.
class NeverRestingCore {
 public:
  NeverRestingCore() { OPL3_Reset(&core_.state, kRate); }
  void Write(uint64_t sample, uint16_t reg, uint8_t value) {
    RunTo(sample);
    OPL3_WriteRegBuffered(&core_.state, reg, value);
  }
  void RunTo(uint64_t sample) {
    int16_t stereo[2 * 256];
    while (uint64_t(samples_.size()) < sample) {
      const uint32_t n = uint32_t(std::min<uint64_t>(256, sample - samples_.size()));
      OPL3_GenerateStream(&core_.state, stereo, n);
      for (uint32_t i = 0; i < n; ++i) samples_.push_back(stereo[2 * i]);
    }
  }
  const std::vector<int16_t>& samples() const { return samples_; }

 private:
  fmdrv::OplCore core_;
  std::vector<int16_t> samples_;
};

// A driver whose every write, from its making on, also goes to a
// never-resting core, and what it rendered where.
struct RestHarness {
  RestHarness() : driver(kRate, nullptr, [this](uint64_t s, uint16_t r, uint8_t v) { reference.Write(s, r, v); }) {}

  void Render(uint64_t frames) {
    std::vector<int16_t> block(256);
    while (frames > 0) {
      const int n = int(std::min<uint64_t>(frames, block.size()));
      const uint64_t at = driver.chip().sample_position();
      const bool was_resting = driver.chip().resting();
      driver.Render(block.data(), n);
      Take(at, block.data(), n, was_resting || driver.chip().resting());
      stopped_blocks += driver.chip().core_stopped() ? 1 : 0;
      frames -= uint64_t(n);
    }
  }
  uint16_t Play() { return driver.Call(fmdrv::kPlayMusic, kMusicOffset, 0, kSongSegment); }
  // As a host passes a rest: the clock moves on, nothing is made.
  void Pass(uint64_t frames) {
    while (frames > 0 && driver.Resting()) {
      const uint64_t n = std::min<uint64_t>(frames, 480);
      driver.Pass(n);
      stopped_blocks += driver.chip().core_stopped() ? 1 : 0;
      frames -= n;
    }
  }
  // Every sample rendered against the reference; a count of those that
  // differ (none may, but at rest, where our zeros stand for its residue).
  int Mismatches() {
    reference.RunTo(driver.chip().sample_position());
    const std::vector<int16_t>& want = reference.samples();
    int bad = 0;
    for (const Span& span : spans)
      for (size_t i = 0; i < span.samples.size(); ++i) {
        const int16_t got = span.samples[i];
        const int16_t expected = want[span.at + i];
        const bool rest_zero = span.touched_rest && got == 0 && fmdrv::IsSilentSample(expected);
        if (got != expected && !rest_zero && ++bad <= 5)
          ADD_FAILURE() << "sample " << span.at + i << ": " << got << ", a chip that never rests gives " << expected;
      }
    return bad;
  }

  struct Span {
    uint64_t at;
    bool touched_rest;
    std::vector<int16_t> samples;
  };
  void Take(uint64_t at, const int16_t* samples, int n, bool touched_rest) {
    spans.push_back({at, touched_rest, std::vector<int16_t>(samples, samples + n)});
  }

  NeverRestingCore reference;
  fmdrv::ResidentDriver driver;
  std::vector<Span> spans;
  int stopped_blocks = 0;
};

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every song of the corpus the driver plays, to its end and ring-out.
TEST(ResidentDriverRest, CorpusSongsSoundAfterEveryRestAsOnAChipThatNeverRests) {
  const std::filesystem::path corpus = KLANGFORMER_CORPUS_DIR;
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << kNoCorpus;
  std::vector<std::filesystem::path> songs;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (entry.is_regular_file() && extension == ".cmf") songs.push_back(entry.path());
  }
  std::sort(songs.begin(), songs.end());
  int played = 0;
  for (const auto& song : songs) {
    SCOPED_TRACE(song.string());
    test::ResetTestMachine();
    RestHarness h;
    PlaceAndStartCmf(h.driver, FileBytes(song));
    if (!h.driver.playing()) continue;  // refused (a file of another format)
    ++played;
    uint64_t frames = 0;
    while (h.driver.playing() && frames < uint64_t(kRate) * 600) {
      h.Render(kRate);
      frames += kRate;
    }
    h.Render(uint64_t(kRate) * 10);  // the ring-out
    EXPECT_EQ(h.Mismatches(), 0);
    if (song.filename() == "2.CMF") {
      EXPECT_GT(h.stopped_blocks, 0) << "its rests stop the core";
    }
  }
  EXPECT_GE(played, 3) << "the corpus's songs";
}

// Music with one note, a long pause and another: each record sounds,
// rests, stops its core and must come back in step.
struct RestCase {
  const char* name;
  Record record;
  uint8_t first_key, second_key;
  bool core_stops;  // a modulator that never finishes releasing keeps it running
};

Record WithBytes(std::vector<uint8_t> eleven) {
  eleven.resize(16, 0);
  return eleven;
}

const RestCase kRestCases[] = {
    // Tremolo and vibrato on both operators, the modulator heard, full
    // feedback: the sound after the pause depends on where both LFOs are.
    {"TremoloVibratoFeedback", WithBytes({0xE1, 0xE1, 0x10, 0x00, 0xF4, 0xF4, 0x0F, 0x0F, 0x00, 0x00, 0x0E}), 60, 67,
     true},
    // Slow attack and decay: the envelope clock's phase shapes them.
    {"SlowEnvelope", WithBytes({0x21, 0x22, 0x18, 0x00, 0x54, 0x53, 0x35, 0x36, 0x01, 0x02, 0x07}), 45, 81, true},
    // A high note on a large multiple, feedback 5, additive.
    {"HighMultipleAdditive", WithBytes({0x2F, 0x2C, 0x20, 0x08, 0xF6, 0xF6, 0x2F, 0x2F, 0x00, 0x00, 0x0B}), 100, 96,
     true},
    // A modulator releasing at rate 0 never ends: the core runs on
    // through the rest (its sound unheard) and still keeps time.
    {"EndlessModulatorRelease", WithBytes({0x21, 0x01, 0x10, 0x00, 0xF0, 0xF4, 0x00, 0x0F, 0x00, 0x00, 0x0C}), 57, 57,
     false},
};

// Delta time as a MIDI variable-length number.
std::vector<uint8_t> Delta(uint32_t ticks) {
  std::vector<uint8_t> bytes{uint8_t(ticks & 0x7F)};
  for (ticks >>= 7; ticks != 0; ticks >>= 7) bytes.insert(bytes.begin(), uint8_t(0x80 | (ticks & 0x7F)));
  return bytes;
}

std::vector<uint8_t> TwoNotesApart(uint8_t first, uint8_t second, uint32_t pause_ticks) {
  std::vector<uint8_t> music{0x00, 0xC0, 0x00, 0x00, 0x90, first, 0x70, 0x40, 0x80, first, 0x40};
  for (uint8_t b : Delta(pause_ticks)) music.push_back(b);
  for (uint8_t b : {0x90, int(second), 0x70, 0x40, 0x80, int(second), 0x40, 0x00, 0xFF, 0x2F, 0x00})
    music.push_back(uint8_t(b));
  return music;
}

class ResidentDriverRestAfter : public ::testing::TestWithParam<RestCase> {};

TEST_P(ResidentDriverRestAfter, APauseInTheMusicAsOnAChipThatNeverRests) {
  const RestCase& c = GetParam();
  // 64 ticks a second: pauses of a quarter second, 7 s and 90 s.
  for (uint32_t pause : {16u, 450u, 5760u}) {
    SCOPED_TRACE(pause);
    test::ResetTestMachine();
    RestHarness h;
    h.driver.Call(fmdrv::kSetInstrumentTable, kTableOffset, 1, kSongSegment);
    for (size_t b = 0; b < c.record.size(); ++b)
      machine::PokeByte(kSongSegment, uint16_t(kTableOffset + b), c.record[b]);
    const std::vector<uint8_t> music = TwoNotesApart(c.first_key, c.second_key, pause);
    for (size_t i = 0; i < music.size(); ++i) machine::PokeByte(kSongSegment, uint16_t(kMusicOffset + i), music[i]);
    ASSERT_EQ(h.Play(), 0);
    uint64_t frames = 0;
    while (h.driver.playing() && frames < uint64_t(kRate) * 100) {
      h.Render(kRate / 4);
      frames += kRate / 4;
    }
    EXPECT_FALSE(h.driver.playing()) << "the music ended within its 100 s";
    h.Render(kRate * 2);
    EXPECT_EQ(h.Mismatches(), 0);
    if (pause >= 450) {
      EXPECT_EQ(h.stopped_blocks > 0, c.core_stops);
    }
  }
}

// The hosts pass a rest with Pass, not Render: a note, the sound at
// rest for a minute, the same record's note again.
TEST_P(ResidentDriverRestAfter, ARestPassedByTheHostAsOnAChipThatNeverRests) {
  const RestCase& c = GetParam();
  test::ResetTestMachine();
  RestHarness h;
  h.driver.Call(fmdrv::kSetInstrumentTable, kTableOffset, 1, kSongSegment);
  for (size_t b = 0; b < c.record.size(); ++b) machine::PokeByte(kSongSegment, uint16_t(kTableOffset + b), c.record[b]);
  const std::vector<uint8_t> note = AuditionStream(c.first_key, 0);
  for (size_t i = 0; i < note.size(); ++i) machine::PokeByte(kSongSegment, uint16_t(kMusicOffset + i), note[i]);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(h.Play(), 0);
    while (h.driver.playing()) h.Render(kRate / 8);
    while (!h.driver.Resting() && h.driver.chip().sample_position() < uint64_t(kRate) * 1000) h.Render(kRate / 8);
    ASSERT_TRUE(h.driver.Resting()) << "the note has died away";
    h.Pass(uint64_t(kRate) * 60 + uint64_t(round) * 777);
  }
  h.Render(kRate);
  EXPECT_EQ(h.Mismatches(), 0);
  EXPECT_EQ(h.stopped_blocks > 0, c.core_stops);
}

INSTANTIATE_TEST_SUITE_P(Records, ResidentDriverRestAfter, ::testing::ValuesIn(kRestCases),
                         [](const ::testing::TestParamInfo<RestCase>& c) { return std::string(c.param.name); });

}  // namespace
