// The loader's header rules as whole song files see them: how much the
// loader reads, where it finds the instruments, and which files the tools
// refuse because the editor's loader or the driver would.
#include <gtest/gtest.h>

#include <functional>

#include "song/audition_stream.h"
#include "song/song_layout.h"
#include "tests/cmf_fixture.h"

namespace {

TEST(SongLayout, LoadedLengthAndInstrumentBlockFollowTheLoader) {
  struct Case {
    uint16_t word;
    uint32_t loaded;
    uint16_t block;
  };
  for (const Case& c :
       {Case{0, 38, 7}, Case{7, 38, 7}, Case{8, 38, 8}, Case{37, 38, 37}, Case{0x28, 40, 0x28},
        Case{0x7FFF, 0x7FFF, 0x7FFF}, Case{0x8006, 38, 0x8006}, Case{0x8007, 38, 7}, Case{0xFFFF, 38, 7}}) {
    EXPECT_EQ(LoadedLength(c.word), c.loaded) << c.word;
    EXPECT_EQ(InstrumentBlockOffset(c.word), c.block) << c.word;
  }
}

std::vector<uint8_t> TwoInstrumentSong() {
  CmfFixture f;
  f.instruments = {NumberedInstrument(0), NumberedInstrument(1)};
  return BuildCmf(f);
}

TEST(SongLayout, RefusesWhatTheLoaderOrTheDriverRefuses) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"shorter than a header", [](auto& b) { b.resize(37); }, "shorter than a song header"},
      {"ends before the music block", [](auto& b) { b.resize(0x28 + 20); }, "ends before its music block"},
      {"129 instruments", [](auto& b) { b[0x24] = 129; }, "more than the driver takes (128)"},
      {"instrument block inside the header", [](auto& b) { b[6] = 3; }, "outside 8 to 32774"},
      {"instruments past the end", [](auto& b) { b[0x24] = 100; }, "runs past the end"},
      {"music block past the end", [](auto& b) { b[8] = 0xF0, b[9] = 0x7F, b.resize(0x7FF0); }, "lies past the end"},
      // The loader reads 38 bytes for these music offsets: the instruments stay behind.
      {"music block before the instruments", [](auto& b) { b[8] = 0, b[9] = 0; }, "ends behind the 38 bytes"},
      {"music block at 8000h", [](auto& b) { b[8] = 0, b[9] = 0x80, b.resize(0x8001); }, "ends behind the 38 bytes"},
      {"music block inside the instruments", [](auto& b) { b[8] = 0x30; }, "ends behind the 48 bytes"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = TwoInstrumentSong();
    c.damage(bytes);
    SongFile song;
    const std::string error = ReadSongFile(bytes, song);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
  SongFile song;
  EXPECT_EQ(ReadSongFile(TwoInstrumentSong(), song), "");
  EXPECT_EQ(song.instrument_count, 2);
  EXPECT_EQ(song.music_offset, 0x48);
}

TEST(SongLayout, AnSbiGivesItsFirstFourteenInstrumentBytes) {
  SongFile song;
  ASSERT_EQ(ReadSongFile(TwoInstrumentSong(), song), "");
  const std::vector<uint8_t> before = song.bytes;
  std::vector<uint8_t> sbi(60, 0xEE);
  std::copy(kSbiSignature.begin(), kSbiSignature.end(), sbi.begin());
  ASSERT_EQ(CheckSbiFile(sbi), "") << "longer than 52 bytes is read too";
  TakeSbiInstrument(song, 1, sbi);
  for (size_t i = 0; i < before.size(); ++i) {
    const bool taken = i >= 0x38 && i < 0x38 + 14;
    EXPECT_EQ(song.bytes[i], taken ? 0xEE : before[i]) << "byte " << i;
  }
  EXPECT_NE(CheckSbiFile(std::vector<uint8_t>(sbi.begin(), sbi.begin() + 51)), "");
  sbi[3] = 0;
  EXPECT_NE(CheckSbiFile(sbi), "");
}

TEST(SongLayout, TheAuditionStreamOfNoteSixtyWithInstrumentThree) {
  machine::ClearMemory();
  // Across a 64 KB boundary, as the song buffer may put it.
  const HugePointer at{0x2000, 0xFFF8};
  WriteAuditionStream(at, 60, 3);
  const uint8_t expected[kAuditionStreamSize] = {0x00, 0xC0, 0x03, 0x00, 0x90, 0x3C, 0x7F, 0x7F,
                                                 0x90, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  HugePointer p = at;
  for (int i = 0; i < kAuditionStreamSize; ++i, StepForward(p)) EXPECT_EQ(ReadAt(p), expected[i]) << "byte " << i;
}

}  // namespace
