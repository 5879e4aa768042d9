// The bundled demo song: a CMF file the loader and the driver take as it
// is, with eight distinct instruments, all of them played.
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> ReadDemoSong() {
  std::ifstream in(KLANGFORMER_DEMO_SONG, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint16_t Word(const std::vector<uint8_t>& file, size_t offset) {
  return uint16_t(file[offset] | (file[offset + 1] << 8));
}

TEST(ToolDemoSongTest, HeaderDescribesInstrumentsAndMusicWhereTheyAre) {
  std::vector<uint8_t> file = ReadDemoSong();
  ASSERT_GT(file.size(), 0x28u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "CTMF");
  EXPECT_EQ(Word(file, 4), 0x0101);
  EXPECT_EQ(Word(file, 6), 0x28);
  uint16_t count = Word(file, 0x24);
  EXPECT_GE(count, 8);
  EXPECT_LT(count, 256);
  EXPECT_EQ(Word(file, 8), 0x28 + 16 * count);  // music right behind the instruments
  EXPECT_EQ(Word(file, 0x0C), 96);
  EXPECT_GT(Word(file, 0x0A), 0);
  for (int text : {0x0E, 0x10, 0x12}) EXPECT_EQ(Word(file, text), 0);
  // Instruments differ from one another; bytes 11-15 are zero.
  // Each held as a string of bytes: a set of byte vectors trips a false
  // -Wstringop-overread in GCC 12's std::vector comparison.
  std::set<std::string> instruments;
  for (int k = 0; k < count; ++k) {
    auto start = file.begin() + 0x28 + 16 * k;
    instruments.emplace(start, start + 11);
    for (int b = 11; b < 16; ++b) EXPECT_EQ(start[b], 0) << "instrument " << k << " byte " << b;
  }
  EXPECT_EQ(int(instruments.size()), count);
}

// Walks the music block as the driver reads it: every event complete,
// notes switched off again, every instrument chosen by some channel, and
// the end-of-track event as the last bytes of the file.
TEST(ToolDemoSongTest, MusicIsWellFormedAndUsesEveryInstrument) {
  std::vector<uint8_t> file = ReadDemoSong();
  ASSERT_GT(file.size(), 0x28u);
  size_t at = Word(file, 8);
  uint16_t count = Word(file, 0x24);
  std::set<int> programs, channels;
  std::array<std::array<int, 128>, 16> sounding{};
  int note_ons = 0;
  uint32_t ticks = 0;
  bool ended = false;
  while (!ended) {
    uint32_t delta = 0;
    for (int i = 0; i < 4; ++i) {
      ASSERT_LT(at, file.size());
      uint8_t byte = file[at++];
      delta = (delta << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) break;
      ASSERT_LT(i, 3) << "delta time longer than 4 bytes";
    }
    ticks += delta;
    ASSERT_LT(at + 1, file.size());
    uint8_t status = file[at++];
    ASSERT_GE(status, 0x80) << "status expected at " << at - 1;
    int channel = status & 0x0F;
    switch (status & 0xF0) {
      case 0x80:
      case 0x90: {
        ASSERT_LT(at + 1, file.size());
        uint8_t key = file[at++], velocity = file[at++];
        ASSERT_LT(key, 128);
        if ((status & 0xF0) == 0x90 && velocity > 0) {
          ++sounding[channel][key];
          ++note_ons;
          channels.insert(channel);
        } else {
          EXPECT_GT(sounding[channel][key], 0) << "note off without note on at tick " << ticks;
          --sounding[channel][key];
        }
        break;
      }
      case 0xC0:
        EXPECT_LT(file[at], count);
        programs.insert(file[at++]);
        break;
      default:
        ASSERT_EQ(status, 0xFF) << "unexpected event";
        ASSERT_EQ(file[at], 0x2F);
        ASSERT_EQ(file[at + 1], 0x00);
        at += 2;
        ended = true;
    }
  }
  EXPECT_EQ(at, file.size());
  for (const auto& keys : sounding)
    for (int open : keys) EXPECT_EQ(open, 0);
  EXPECT_EQ(int(programs.size()), int(count));
  EXPECT_GE(channels.size(), 3u);
  EXPECT_GE(note_ons, 100);
  // 8 to 16 bars of 4/4 at the header's ticks per quarter.
  uint32_t bar = 4u * Word(file, 0x0A);
  EXPECT_GE(ticks, 8 * bar);
  EXPECT_LE(ticks, 17 * bar);
}

}  // namespace
