// Paths of the resident driver that no corpus song takes, each against
// the behaviour its description gives: pitch bend and system-exclusive
// events read and passed over, a program change while notes sound, a
// program past the table's count, keys at both ends of the keyboard, and
// the transpose function.
#include <gtest/gtest.h>

#include <vector>

#include "tests/fmdrv_test_support.h"
#include "tests/machine_fixture.h"

using namespace fmdrv_test;

namespace {

// Two records that tell apart in their modulator's character byte (20h).
Record RecordWithCharacter(uint8_t character) {
  Record r = SineRecord();
  r[0] = character;
  return r;
}

class ResidentDriverPaths : public test::MachineTest {
 protected:
  // Plays music on a fresh driver to its end; the harness keeps the writes.
  std::vector<Write> Play(const std::vector<uint8_t>& music, const std::vector<Record>& records = {SineRecord()},
                          int transpose = 0) {
    test::ResetTestMachine();
    harness_ = std::make_unique<DriverHarness>();
    harness_->PlaceSong(records, music);
    if (transpose != 0) harness_->Call(fmdrv::kTranspose, uint16_t(int16_t(transpose)));
    harness_->writes.clear();
    EXPECT_EQ(harness_->Play(), 0);
    harness_->RenderUntilEnd(uint64_t(kRate) * 10);
    EXPECT_FALSE(harness_->driver.playing());
    return harness_->writes;
  }
  // The key-on writes of voice 0 (B0h with bit 5), each with the A0h
  // written before it: (B0h, A0h).
  static std::vector<std::pair<uint8_t, uint8_t>> KeyOns(const std::vector<Write>& writes) {
    std::vector<std::pair<uint8_t, uint8_t>> out;
    uint8_t low = 0;
    for (const Write& w : writes) {
      if (w.reg == 0xA0) low = w.value;
      if (w.reg == 0xB0 && (w.value & 0x20)) out.push_back({w.value, low});
    }
    return out;
  }
  std::unique_ptr<DriverHarness> harness_;
};

// Pitch bend (En l h) and system exclusive (F0 len data) are read and
// passed over: the notes are those of the music without them.
TEST_F(ResidentDriverPaths, PitchBendAndSystemExclusiveArePassedOver) {
  const std::vector<uint8_t> plain = {0x00, 0x90, 60,   0x7F, 0x10, 0x80, 60,   0,    0x00, 0x90,
                                      64,   0x7F, 0x10, 0x80, 64,   0,    0x00, 0xFF, 0x2F, 0x00};
  const std::vector<uint8_t> with = {0x00, 0x90, 60,   0x7F, 0x00, 0xE0, 0x00, 0x7F, 0x10, 0x80,
                                     60,   0,    0x00, 0xF0, 0x03, 1,    2,    3,    0x00, 0x90,
                                     64,   0x7F, 0x10, 0x80, 64,   0,    0x00, 0xFF, 0x2F, 0x00};
  const auto expected = KeyOns(Play(plain));
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(KeyOns(Play(with)), expected);
}

// A program change reloads the voices that channel is sounding at once,
// before its note ends; a program past the count takes record p mod count.
TEST_F(ResidentDriverPaths, AProgramChangeReloadsSoundingVoicesAndWrapsPastTheCount) {
  const std::vector<Record> records = {RecordWithCharacter(0x21), RecordWithCharacter(0x35)};
  struct Case {
    uint8_t program;
    uint8_t character;  // what the modulator's 20h takes
  };
  for (const Case& c : {Case{1, 0x35}, Case{2, 0x21}, Case{5, 0x35}, Case{127, 0x35}}) {
    SCOPED_TRACE(int(c.program));
    const std::vector<uint8_t> music = {0x00,      0xC0, 0,    0x00, 0x90, 60,   0x7F, 0x10, 0xC0,
                                        c.program, 0x10, 0x80, 60,   0,    0x00, 0xFF, 0x2F, 0x00};
    const std::vector<Write> writes = Play(music, records);
    // The last write of 20h (voice 0's modulator) comes with the change,
    // before the note's key-off.
    uint64_t reload = 0, key_off = 0;
    uint8_t last = 0;
    for (const Write& w : writes) {
      if (w.reg == 0x20) {
        reload = w.sample;
        last = w.value;
      }
      if (w.reg == 0xB0 && !(w.value & 0x20) && key_off == 0 && reload > 0) key_off = w.sample;
    }
    EXPECT_EQ(last, c.character);
    EXPECT_GT(reload, 0u);
    EXPECT_LT(reload, key_off) << "reloaded while the note sounds";
  }
}

// Block = key div 12 - 1 clamped to 0-7, F-number by the key's place in
// its octave (C 343 … B 647); the transpose function adds to every key,
// the result clamped to 0-127.
TEST_F(ResidentDriverPaths, KeysAtTheEndsAndTheTransposeFunction) {
  struct Case {
    uint8_t key;
    int transpose;
    uint16_t fnumber;
    uint8_t block;
  };
  const Case cases[] = {
      {0, 0, 343, 0},   {5, 0, 458, 0},   {11, 0, 647, 0},  {12, 0, 343, 0},    {24, 0, 343, 1},   {108, 0, 343, 7},
      {120, 0, 343, 7}, {127, 0, 514, 7}, {60, 12, 343, 5}, {60, -200, 343, 0}, {60, 200, 514, 7}, {5, -5, 343, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " transposed by " + std::to_string(c.transpose));
    const std::vector<uint8_t> music = {0x00, 0x90, c.key, 0x7F, 0x10, 0x80, c.key, 0, 0x00, 0xFF, 0x2F, 0x00};
    const auto ons = KeyOns(Play(music, {SineRecord()}, c.transpose));
    ASSERT_EQ(ons.size(), 1u);
    EXPECT_EQ(ons[0].first, uint8_t(0x20 | c.block << 2 | c.fnumber >> 8));
    EXPECT_EQ(ons[0].second, uint8_t(c.fnumber & 0xFF));
  }
}

}  // namespace
