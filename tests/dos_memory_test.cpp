// DOS memory blocks: first fit in conventional memory, the largest block
// reported on failure, and only block starts can be freed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/machine/dos.h"
#include "platform/machine/layout.h"
#include "tests/machine_fixture.h"

namespace {

constexpr uint16_t kAllParagraphs = machine::kEndOfConventionalMemory - machine::kFirstFreeSegment;

class DosMemory : public test::MachineTest {
 protected:
  // Allocates; returns the segment, or 0 with bx_after set on failure.
  static uint16_t Allocate(uint16_t paragraphs, uint16_t* bx_after = nullptr) {
    uint16_t bx = paragraphs, ax = 0;
    uint16_t error = dos::AllocateMemory(bx, ax);
    if (bx_after) *bx_after = bx;
    if (error != dos::kNoError) {
      EXPECT_EQ(error, dos::kInsufficientMemory);
      EXPECT_NE(bx, paragraphs);
      return 0;
    }
    EXPECT_EQ(bx, paragraphs) << "BX stays as asked when the block is granted";
    return ax;
  }
};

TEST_F(DosMemory, BlocksComeFirstFitFromTheFreeArea) {
  EXPECT_EQ(Allocate(0x100), machine::kFirstFreeSegment);
  EXPECT_EQ(Allocate(0x200), machine::kFirstFreeSegment + 0x100);
  EXPECT_EQ(Allocate(0x10), machine::kFirstFreeSegment + 0x300);
  ASSERT_EQ(dos::FreeMemory(machine::kFirstFreeSegment + 0x100), dos::kNoError);
  // The hole is taken by what fits in it; what does not goes behind.
  EXPECT_EQ(Allocate(0x300), machine::kFirstFreeSegment + 0x310);
  EXPECT_EQ(Allocate(0x80), machine::kFirstFreeSegment + 0x100);
}

TEST_F(DosMemory, AFailedRequestReportsTheLargestBlock) {
  uint16_t bx = 0;
  EXPECT_EQ(Allocate(kAllParagraphs), machine::kFirstFreeSegment);
  EXPECT_EQ(Allocate(1, &bx), 0);
  EXPECT_EQ(bx, 0);
  ASSERT_EQ(dos::FreeMemory(machine::kFirstFreeSegment), dos::kNoError);

  dos::ResetMemoryArena(15000);  // less than a 250,000-byte song buffer needs
  EXPECT_EQ(Allocate(15625, &bx), 0);
  EXPECT_EQ(bx, 15000);
  uint16_t first = Allocate(5000);
  uint16_t second = Allocate(5000);
  uint16_t third = Allocate(5000);
  ASSERT_NE(third, 0);
  ASSERT_EQ(dos::FreeMemory(first), dos::kNoError);
  ASSERT_EQ(dos::FreeMemory(third), dos::kNoError);
  EXPECT_EQ(Allocate(6000, &bx), 0);
  EXPECT_EQ(bx, 5000);  // two holes of 5000, not one of 10000
  ASSERT_EQ(dos::FreeMemory(second), dos::kNoError);
  EXPECT_EQ(Allocate(15000), machine::kFirstFreeSegment);  // freed neighbours join
}

TEST_F(DosMemory, OnlyTheStartOfAnAllocatedBlockCanBeFreed) {
  uint16_t segment = Allocate(0x100);
  EXPECT_EQ(dos::FreeMemory(segment + 1), dos::kInvalidBlock);
  EXPECT_EQ(dos::FreeMemory(0x1000), dos::kInvalidBlock);
  EXPECT_EQ(dos::FreeMemory(segment + 0x100), dos::kInvalidBlock);  // the free rest
  EXPECT_EQ(dos::FreeMemory(segment), dos::kNoError);
  EXPECT_EQ(dos::FreeMemory(segment), dos::kInvalidBlock);
}

TEST_F(DosMemory, ARequestForNothingStillGetsItsOwnBlock) {
  uint16_t empty = Allocate(0);
  uint16_t next = Allocate(1);
  EXPECT_NE(empty, next);
  EXPECT_EQ(dos::FreeMemory(empty), dos::kNoError);
  EXPECT_EQ(dos::FreeMemory(next), dos::kNoError);
}

// The machine's memory setting sizes the arena at every reset.
TEST(DosMemorySetting, LimitsTheFreeParagraphsAtEveryReset) {
  machine::Settings settings = test::BareMachine();
  settings.dos_memory_paragraphs = 1234;
  for (int reset = 0; reset < 2; ++reset) {
    test::ResetTestMachine({}, settings);
    uint16_t bx = 0xFFFF;
    uint16_t ax = 0;
    EXPECT_EQ(dos::AllocateMemory(bx, ax), dos::kInsufficientMemory);
    EXPECT_EQ(bx, 1234);
  }
}

}  // namespace
