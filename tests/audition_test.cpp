// The piano keyboard's notes.
#include "editor/audition.h"

#include <gtest/gtest.h>

namespace {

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
