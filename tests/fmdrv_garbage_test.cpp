// Music that is not music: random bytes, streams cut short, groups that
// never reach a delta time, blocks at the very end of memory and the
// damaged songs of the corpus. The driver plays on and never hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "tests/fmdrv_test_support.h"
#include "tests/machine_fixture.h"
#include "tests/song_corpus.h"

using namespace fmdrv_test;

namespace {

class ResidentDriverGarbage : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetTestMachine(); }
  void ExpectOnlyFirstRegisterSet() {
    for (const Write& w : h_.writes) ASSERT_LT(w.reg, 0x100);
  }
  DriverHarness h_;
};

TEST_F(ResidentDriverGarbage, RandomBytesPlayWithoutHanging) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 20; ++round) {
    std::vector<uint8_t> music(4096);
    for (auto& b : music) b = uint8_t(random());
    std::vector<Record> records(3, Record(16));
    for (auto& r : records)
      for (auto& b : r) b = uint8_t(random());
    h_.Call(fmdrv::kStopMusic);
    h_.PlaceSong(records, music);
    h_.Call(fmdrv::kSetClockRate, uint16_t(random()));
    h_.Play();
    h_.Render(kRate / 4);
  }
  ExpectOnlyFirstRegisterSet();
}

// Each cut of the 15-byte audition stream (program, note on, 127 ticks,
// note off, end) either waits out the delta it kept or ends: where it
// kept its end event, at that event; else where the zeros behind it (delta
// 0, running status) run off the end of memory. None hangs, and nothing
// sounds once it has ended.
TEST_F(ResidentDriverGarbage, TruncatedAuditionStreamsEndOrWait) {
  const std::vector<uint8_t> stream = AuditionStream(60, 0);
  const size_t kNoteOnKept = 7;  // 00 C0 00, 00 90 3C 7F
  const size_t kDeltaKept = 8;   // and the 127 ticks
  for (size_t cut = 0; cut < stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    h_.Call(fmdrv::kStopMusic);
    machine::ClearMemory();
    // Behind the cut, memory holds zeros: delta 0, running status, no hang.
    h_.PlaceSong({SineRecord()}, std::vector<uint8_t>(stream.begin(), stream.begin() + long(cut)));
    h_.driver.chip().set_sounding(false);
    h_.writes.clear();
    const uint64_t start = h_.driver.chip().sample_position();
    h_.Play();
    if (cut >= kDeltaKept) {
      // It waits: the note sounds to the last tick of its delta.
      h_.Render(int(TickSample(start, 128, fmdrv::kDefaultDivisor) - 1 - start));
      EXPECT_TRUE(h_.driver.playing());
      EXPECT_NE(h_.driver.chip().Shadow(0xB0) & 0x20, 0) << "the note still sounds";
    }
    h_.RenderUntilEnd(uint64_t(kRate) * 5);
    EXPECT_FALSE(h_.driver.playing()) << "it ends";
    EXPECT_EQ(h_.Status(), 0);
    for (int voice = 0; voice < 9; ++voice) EXPECT_EQ(h_.driver.chip().Shadow(uint8_t(0xB0 + voice)) & 0x20, 0);
    bool keyed_on = false;
    for (const Write& w : h_.WritesTo(0xB0)) keyed_on = keyed_on || (w.value & 0x20);
    EXPECT_EQ(keyed_on, cut >= kNoteOnKept) << "the note sounds when its note-on was kept whole";
    if (cut == stream.size() - 1) {
      EXPECT_EQ(h_.driver.ticks_since_play(), 128u) << "its end event, read whole";
    }
  }
}

TEST_F(ResidentDriverGarbage, AGroupWithoutEndRunsBoundedPerTick) {
  // 10000 key-pressure events all at delta 0: 4096 run per tick, the rest
  // at the following ticks, then the end of the track.
  std::vector<uint8_t> music = {0x00};
  for (int i = 0; i < 10000; ++i) music.insert(music.end(), {0xA0, 0x10, 0x10, 0x00});
  music.insert(music.end(), {0xFF, 0x2F, 0x00});
  ASSERT_LT(kMusicOffset + music.size(), 0x10000u);
  h_.PlaceSong({SineRecord()}, music);
  h_.Play();
  h_.Render(int(TickSample(0, 2, fmdrv::kDefaultDivisor)));
  EXPECT_TRUE(h_.driver.playing()) << "8192 events after two ticks";
  h_.Render(int(TickSample(0, 3, fmdrv::kDefaultDivisor) - TickSample(0, 2, fmdrv::kDefaultDivisor)));
  EXPECT_FALSE(h_.driver.playing()) << "the rest and the end at the third";
}

TEST_F(ResidentDriverGarbage, MusicRunningOffTheEndOfMemoryEnds) {
  // A note, a meta event whose length reaches past 1 MiB.
  const uint32_t start = machine::kMemorySize - 8;
  const uint8_t music[] = {0x00, 0x90, 0x40, 0x40, 0x00, 0xFF, 0x01, 0x7F};
  for (int i = 0; i < 8; ++i) machine::WriteByte(start + uint32_t(i), music[i]);
  h_.Call(fmdrv::kSetStatusByte, kStatusOffset, 0, kStatusSegment);
  EXPECT_EQ(h_.Call(fmdrv::kPlayMusic, 0xFFF8, 0, 0xF000), 0);
  h_.RenderUntilEnd(kRate);
  EXPECT_FALSE(h_.driver.playing());
  EXPECT_EQ(h_.Status(), 0);
  EXPECT_EQ(h_.driver.chip().Shadow(0xB0) & 0x20, 0) << "keyed off as by stop";
}

TEST_F(ResidentDriverGarbage, DamagedCorpusSongsPlayAsTheirHeadersSay) {
  const std::filesystem::path dir = std::filesystem::path(KLANGFORMER_CORPUS_DIR) / "hostile";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << kNoCorpus;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    h_.Call(fmdrv::kStopMusic);
    machine::ClearMemory();
    PlaceAndStartCmf(h_.driver, bytes);
    h_.Render(kRate);
  }
  ExpectOnlyFirstRegisterSet();
}

}  // namespace
