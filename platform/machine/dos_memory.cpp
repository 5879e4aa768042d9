// DOS memory blocks: conventional memory from kFirstFreeSegment up to the
// video area, handed out in paragraphs (16 bytes), first fit. Unlike DOS
// we keep the block list beside the memory instead of in arena headers
// inside it, so a program that overwrites memory cannot break the list.
// The machine's reset sizes the arena (a run may find less memory than
// the machine has).
#include <vector>

#include "platform/machine/dos.h"
#include "platform/machine/layout.h"

namespace dos {
namespace {

constexpr uint32_t kConventionalParagraphs = machine::kEndOfConventionalMemory - machine::kFirstFreeSegment;

struct MemoryBlock {
  uint16_t segment = 0;
  uint32_t paragraphs = 0;
  bool in_use = false;
};

// Blocks in address order, covering the arena without gaps. Written by
// AllocateMemory, FreeMemory and ResetMemoryArena only.
std::vector<MemoryBlock> memory_blocks;
// False until the first reset or request makes the arena.
bool memory_arena_ready = false;

void MakeArena(uint32_t paragraphs) {
  memory_blocks.clear();
  if (paragraphs > kConventionalParagraphs) paragraphs = kConventionalParagraphs;
  if (paragraphs > 0) memory_blocks.push_back(MemoryBlock{machine::kFirstFreeSegment, paragraphs, false});
  memory_arena_ready = true;
}

void EnsureArena() {
  if (!memory_arena_ready) MakeArena(kConventionalParagraphs);
}

// Joins every run of neighbouring free blocks into one.
void MergeFreeBlocks() {
  for (size_t i = 0; i + 1 < memory_blocks.size();) {
    if (!memory_blocks[i].in_use && !memory_blocks[i + 1].in_use) {
      memory_blocks[i].paragraphs += memory_blocks[i + 1].paragraphs;
      memory_blocks.erase(memory_blocks.begin() + long(i) + 1);
    } else {
      ++i;
    }
  }
}

}  // namespace

uint16_t AllocateMemory(uint16_t& paragraphs_bx, uint16_t& segment_ax) {
  EnsureArena();
  // A request for nothing still gets a block of its own, one paragraph.
  uint32_t wanted = paragraphs_bx == 0 ? 1 : paragraphs_bx;
  uint32_t largest = 0;
  for (size_t i = 0; i < memory_blocks.size(); ++i) {
    MemoryBlock& block = memory_blocks[i];
    if (block.in_use) continue;
    if (block.paragraphs >= wanted) {
      if (block.paragraphs > wanted) {
        MemoryBlock rest{uint16_t(block.segment + wanted), block.paragraphs - wanted, false};
        memory_blocks.insert(memory_blocks.begin() + long(i) + 1, rest);
      }
      memory_blocks[i].paragraphs = wanted;
      memory_blocks[i].in_use = true;
      segment_ax = memory_blocks[i].segment;
      return kNoError;
    }
    if (block.paragraphs > largest) largest = block.paragraphs;
  }
  paragraphs_bx = uint16_t(largest);
  segment_ax = kInsufficientMemory;  // DOS leaves the error code in AX
  return kInsufficientMemory;
}

uint16_t FreeMemory(uint16_t segment_es) {
  EnsureArena();
  for (MemoryBlock& block : memory_blocks) {
    if (block.segment == segment_es && block.in_use) {
      block.in_use = false;
      MergeFreeBlocks();
      return kNoError;
    }
  }
  return kInvalidBlock;
}

std::vector<uint16_t> SegmentsInUse() {
  std::vector<uint16_t> segments;
  for (const MemoryBlock& block : memory_blocks)
    if (block.in_use) segments.push_back(block.segment);
  return segments;
}

void ResetMemoryArena(uint32_t free_paragraphs) { MakeArena(free_paragraphs); }

}  // namespace dos
