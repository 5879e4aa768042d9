// The audition stream and the piano keyboard's notes.
#include "editor/audition.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/machine/memory.h"
#include "song/audition_stream.h"

namespace {

TEST(SongAuditionStreamTest, TheStreamForNote60AndInstrument3) {
  const std::array<uint8_t, 15> expected{0x00, 0xC0, 0x03, 0x00, 0x90, 0x3C, 0x7F, 0x7F,
                                         0x90, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(AuditionStreamBytes(60, 3), expected);
  // Written byte by byte across a 64 KB boundary; the pointer given stays.
  machine::ClearMemory();
  const HugePointer at{0x2000, 0xFFF8};
  WriteAuditionStream(at, 60, 3);
  for (uint32_t i = 0; i < 15; ++i) EXPECT_EQ(machine::ReadByte(0x2FFF8 + i), expected[i]) << i;
  EXPECT_EQ(machine::ReadByte(0x2FFF8 + 15), 0) << "nothing behind the stream";
}

TEST(EditorAuditionTest, EachPianoColumnPlaysItsWhiteKey) {
  const struct {
    int x1, x2, note;
  } keys[] = {
      {14, 19, 24},   {20, 22, 24},  // white key 1 and the left part of the black key over it
      {23, 26, 26},   {27, 35, 26},  // from the border line on: the next white key
      {192, 204, 48},                // the note Test sounds on entry
      {465, 474, 84},                // the last key
  };
  for (const auto& k : keys)
    for (int x = k.x1; x <= k.x2; ++x) EXPECT_EQ(KeyboardNoteAt(int16_t(x)), k.note) << x;
  // All 36 keys rise through five octaves of white keys and one more C.
  const int semitones[7] = {0, 2, 4, 5, 7, 9, 11};
  for (int k = 0; k < 36; ++k)
    EXPECT_EQ(KeyboardNoteAt(int16_t(10 + 13 * k + 6)), 12 * (k / 7 + 2) + semitones[k % 7]) << k;
}

}  // namespace
