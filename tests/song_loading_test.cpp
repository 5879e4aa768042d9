// Loading a song's header and instruments into the song buffer, and the
// byte-stepping pointer that walks it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "platform/machine/dos.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/memory.h"
#include "song/song_buffer.h"
#include "tests/cmf_fixture.h"
#include "tests/dos_scratch_directory.h"
#include "tests/machine_fixture.h"
#include "tests/run_binary.h"
#include "tests/song_corpus.h"

namespace {

uint32_t Linear(const HugePointer& p) { return machine::LinearAddress(p.segment, p.offset); }
uint32_t IndexInBuffer(const HugePointer& p) { return Linear(p) - Linear(song_buffer_start); }

class SongLoadingTest : public DosScratchDirectory {
 protected:
  void SetUp() override {
    DosScratchDirectory::SetUp();
    FreshMachine();
  }
  // Empty memory, no song buffer yet.
  static void FreshMachine() {
    test::ResetTestMachine();
    song_buffer_allocated = false;
    song_buffer_start = kNilPointer;
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteFileBytes(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }
};

TEST(SongHugePointerTest, StepsOneByteAndCarriesEvery64K) {
  struct Case {
    HugePointer from;
    HugePointer forward;
    HugePointer back;
  } cases[] = {
      {{0x2000, 0x0000}, {0x2000, 0x0001}, {0x1000, 0xFFFF}},
      {{0x2000, 0xFFFF}, {0x3000, 0x0000}, {0x2000, 0xFFFE}},
      {{0x2000, 0x1234}, {0x2000, 0x1235}, {0x2000, 0x1233}},
      {{0xF000, 0xFFFF}, {0x0000, 0x0000}, {0xF000, 0xFFFE}},  // segment arithmetic wraps
      {{0x0000, 0x0000}, {0x0000, 0x0001}, {0xF000, 0xFFFF}},
  };
  for (const auto& c : cases) {
    HugePointer p = c.from;
    EXPECT_EQ(StepForward(p), c.forward);
    EXPECT_EQ(p, c.forward);
    p = c.from;
    EXPECT_EQ(StepBack(p), c.back);
    EXPECT_EQ(p, c.back);
  }
}

TEST_F(SongLoadingTest, AWellFormedSongLoadsHeaderAndInstruments) {
  CmfFixture fixture;
  for (int k = 0; k < 5; ++k) fixture.instruments.push_back(NumberedInstrument(k));
  std::vector<uint8_t> song = BuildCmf(fixture);
  Write("GOOD.CMF", song);

  HugePointer end = LoadSong("GOOD.CMF");
  EXPECT_EQ(song_buffer_start.offset, 0);
  EXPECT_EQ(IndexInBuffer(instrument_block_ptr), 0x28u);
  EXPECT_EQ(IndexInBuffer(end), 0x28u + 16 * 5);
  EXPECT_EQ(instrument_count, 5);
  EXPECT_TRUE(song_buffer_allocated);
  for (uint32_t i = 0; i < 0x28 + 16 * 5; ++i)
    ASSERT_EQ(machine::ReadByte(Linear(song_buffer_start) + i), song[i]) << i;
  // The music is not loaded: behind the instruments the buffer is untouched.
  EXPECT_EQ(machine::ReadByte(Linear(end)), 0);
}

TEST_F(SongLoadingTest, HeaderWordsDecideWhatIsReadAndWhereTheInstrumentsAre) {
  struct Case {
    const char* what;
    uint16_t instrument_offset;
    uint16_t music_offset;
    uint32_t bytes_read;
    uint32_t instrument_block;
  } cases[] = {
      {"music offset below 38 still reads 38 bytes", 0x28, 20, 38, 0x28},
      {"music offset 38", 0x28, 38, 38, 0x28},
      {"music offset 32767 is read whole", 0x28, 32767, 32767, 0x28},
      {"music offset 32768 reads only 38 bytes", 0x28, 32768, 38, 0x28},
      {"music offset FFFFh reads only 38 bytes", 0x28, 0xFFFF, 38, 0x28},
      {"instrument offset 8 is the smallest taken", 8, 0x40, 0x40, 8},
      {"instrument offset 7 stays at 7", 7, 0x40, 0x40, 7},
      {"instrument offset below 7 stays at 7", 2, 0x40, 0x40, 7},
      {"instrument offset minus 7 above 32767 stays at 7", 0x8007, 0x40, 0x40, 7},
      {"instrument offset 32774 (d = 32767) is taken", 0x8006, 0x40, 0x40, 0x8006},
  };
  for (const auto& c : cases) {
    FreshMachine();
    CmfFixture fixture;
    fixture.instrument_offset = 0x28;
    fixture.music_offset = c.music_offset;
    std::vector<uint8_t> song = BuildCmf(fixture);
    song[6] = uint8_t(c.instrument_offset);
    song[7] = uint8_t(c.instrument_offset >> 8);
    if (song.size() < 40000) song.resize(40000, 0xAA);
    Write("SONG.CMF", song);
    HugePointer end = LoadSong("SONG.CMF");
    EXPECT_EQ(IndexInBuffer(end), c.bytes_read) << c.what;
    EXPECT_EQ(IndexInBuffer(instrument_block_ptr), c.instrument_block) << c.what;
    EXPECT_EQ(machine::ReadByte(Linear(end)), 0) << c.what;
  }
}

TEST_F(SongLoadingTest, InstrumentCountIsTheLowByteOfItsWord) {
  CmfFixture fixture;
  fixture.instrument_count_word = 0x0105;
  Write("SONG.CMF", BuildCmf(fixture));
  LoadSong("SONG.CMF");
  EXPECT_EQ(instrument_count, 5);
}

TEST_F(SongLoadingTest, ASecondSongReusesTheBufferAndLeavesItsTailAlone) {
  CmfFixture big;
  for (int k = 0; k < 8; ++k) big.instruments.push_back(NumberedInstrument(k));
  Write("BIG.CMF", BuildCmf(big));
  CmfFixture small;
  small.instruments = {NumberedInstrument(9)};
  Write("SMALL.CMF", BuildCmf(small));

  HugePointer big_end = LoadSong("BIG.CMF");
  HugePointer start = song_buffer_start;
  uint16_t paragraphs = 0xFFFF, segment = 0;
  dos::AllocateMemory(paragraphs, segment);  // BX now tells the largest block left
  uint16_t free_before = paragraphs;

  HugePointer small_end = LoadSong("SMALL.CMF");
  EXPECT_EQ(song_buffer_start, start);
  EXPECT_EQ(IndexInBuffer(small_end), 0x38u);
  paragraphs = 0xFFFF;
  dos::AllocateMemory(paragraphs, segment);
  EXPECT_EQ(paragraphs, free_before) << "a second load allocates nothing";
  // Bytes behind the small song still hold the big song's instruments.
  for (uint32_t i = 0x38; i < IndexInBuffer(big_end); ++i)
    ASSERT_EQ(machine::ReadByte(Linear(start) + i), NumberedInstrument(int(i - 0x28) / 16)[(i - 0x28) % 16]) << i;
  EXPECT_EQ(instrument_count, 1);
}

TEST_F(SongLoadingTest, TheLongestHeaderLoadsByteForByte) {
  CmfFixture fixture;
  fixture.music_offset = 32767;
  std::vector<uint8_t> song = BuildCmf(fixture);
  for (size_t i = 0x28; i < song.size(); ++i) song[i] = uint8_t(i * 7);
  Write("LONG.CMF", song);
  HugePointer end = LoadSong("LONG.CMF");
  for (uint32_t i = 0x28; i < 32767; ++i) ASSERT_EQ(machine::ReadByte(Linear(song_buffer_start) + i), song[i]) << i;
  EXPECT_EQ(IndexInBuffer(end), 32767u);
}

TEST_F(SongLoadingTest, AShortFileEndsWithRunTimeError100) {
  CmfFixture fixture;
  fixture.instruments = {NumberedInstrument(0)};
  std::vector<uint8_t> song = BuildCmf(fixture);
  song.resize(0x30);  // the header says 0x38
  Write("SHORT.CMF", song);
  EXPECT_EXIT(LoadSong("SHORT.CMF"), ::testing::ExitedWithCode(100), "");
  song.resize(20);  // shorter than the 38 header bytes
  Write("TINY.CMF", song);
  EXPECT_EXIT(LoadSong("TINY.CMF"), ::testing::ExitedWithCode(100), "");
}

TEST_F(SongLoadingTest, MissingFileAndShortMemoryEndWithZero) {
  EXPECT_EXIT(LoadSong("NOSUCH.CMF"), ::testing::ExitedWithCode(0), "");
  dos::ResetMemoryArena(1000);
  EXPECT_EXIT(LoadSong("NOSUCH.CMF"), ::testing::ExitedWithCode(0), "");
}

// Songs written by others, and damaged files kept from a player's fuzzing.
TEST_F(SongLoadingTest, RealSongsLoad) {
  const std::string corpus = KLANGFORMER_CORPUS_DIR;
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << kNoCorpus;
  struct Case {
    const char* file;
    uint32_t bytes;
    uint32_t instruments_at;
    uint8_t count;
  } cases[] = {
      {"2.CMF", 0x1A8, 0x28, 24},
      {"SNDTRACK.CMF", 0xC8, 0x28, 10},
      {"michaeld.cmf", 0xC8, 0x28, 10},
      // Header words of F6F6h: a music offset past 32767, an instrument offset whose d is negative.
      {"hostile/i-100_12.cmf", 38, 7, 0xF6},
  };
  for (const auto& c : cases) {
    std::filesystem::copy_file(corpus + "/" + c.file, "SONG.CMF", std::filesystem::copy_options::overwrite_existing);
    HugePointer end = LoadSong("SONG.CMF");
    EXPECT_EQ(IndexInBuffer(end), c.bytes) << c.file;
    EXPECT_EQ(IndexInBuffer(instrument_block_ptr), c.instruments_at) << c.file;
    EXPECT_EQ(instrument_count, c.count) << c.file;
  }
  std::filesystem::copy_file(corpus + "/hostile/i-100_13.cmf", "BROKEN.CMF");
  EXPECT_EXIT(LoadSong("BROKEN.CMF"), ::testing::ExitedWithCode(100), "");
}

}  // namespace
