// Voices on the chip: note frequencies, velocity scaling, rhythm mode's
// BDh bits and drum operators, program changes and voice allocation.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fmdrv/note_frequency.h"
#include "platform/fmdrv/voice_registers.h"
#include "tests/fmdrv_test_support.h"
#include "tests/machine_fixture.h"

using namespace fmdrv_test;

namespace {

TEST(ResidentDriverNotes, KeysGiveTheDriversBlockAndFnumber) {
  const uint16_t octave[12] = {343, 363, 385, 408, 432, 458, 485, 514, 544, 577, 611, 647};
  for (int key = 0; key < 128; ++key) {
    const fmdrv::NoteFrequency f = fmdrv::FrequencyOfKey(key);
    EXPECT_EQ(f.fnumber, octave[key % 12]) << key;
    EXPECT_EQ(f.block, std::clamp(key / 12 - 1, 0, 7)) << key;
  }
  // A quarter semitone up from A: 16 steps of 1/64 between 577 and 611.
  EXPECT_EQ(fmdrv::FrequencyOfPitch(69 * 64 + 16).fnumber, 585);
  // Below C of an octave the pitch belongs to the octave beneath.
  const fmdrv::NoteFrequency below = fmdrv::FrequencyOfPitch(60 * 64 - 8);
  EXPECT_EQ(below.block, 3);
  EXPECT_GT(below.fnumber, 647);
}

TEST(ResidentDriverNotes, VelocityScalesTheCarrierLevel) {
  struct Case {
    uint8_t record_level, velocity, expected;
  };
  const Case cases[] = {
      {0x00, 1, 32},     {0x00, 64, 16},        {0x00, 127, 1},   // level 0 at three velocities
      {0x3F, 127, 63},   {0x20, 127, 33},       {0x10, 100, 22},  // quieter records
      {0xC0, 127, 0xC1}, {0x4A, 64, 0x40 | 24},                   // KSL bits are kept
  };
  for (const Case& c : cases)
    EXPECT_EQ(fmdrv::ScaledLevel(c.record_level, c.velocity), c.expected)
        << int(c.record_level) << " at velocity " << int(c.velocity);
}

class ResidentDriverVoices : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetTestMachine(); }
  void PlayFor(const std::vector<Record>& records, const std::vector<uint8_t>& music, int ticks) {
    h_.PlaceSong(records, music);
    h_.Play();
    h_.writes.clear();
    h_.Render(int(TickSample(0, uint64_t(ticks), fmdrv::kDefaultDivisor)));
  }
  uint8_t Reg(uint8_t r) { return h_.driver.chip().Shadow(r); }
  DriverHarness h_;
};

Record Timbre(uint8_t tag) {
  Record r = SineRecord();
  r[0] = tag;  // 20h of the modulator tells the records apart
  r[2] = tag & 0x3F;
  return r;
}

TEST_F(ResidentDriverVoices, RhythmModeDrumsSetTheirBitsAndOperators) {
  struct Drum {
    uint8_t channel, bit, slot, freq_voice;
  };
  const Drum drums[] = {
      {11, 0x10, 0x10, 6}, {12, 0x08, 0x14, 7}, {13, 0x04, 0x12, 8}, {14, 0x02, 0x15, 8}, {15, 0x01, 0x11, 7}};
  for (const Drum& d : drums) {
    SCOPED_TRACE(int(d.channel));
    h_.Call(fmdrv::kResetDriver);
    const uint8_t on = uint8_t(0x90 | d.channel), program = uint8_t(0xC0 | d.channel);
    // Rhythm on, program 1 (the record tagged 33h), a hit of key 48 at velocity 127.
    PlayFor(
        {Timbre(0x11), Timbre(0x33)},
        {0x00, 0xB0, 0x67, 0x01, 0x00, program, 0x01, 0x00, on, 48, 0x7F, 0x10, on, 48, 0x00, 0x10, 0xFF, 0x2F, 0x00},
        1);
    EXPECT_EQ(Reg(0xBD), 0xE0 | d.bit);
    EXPECT_EQ(Reg(uint8_t(0x20 + d.slot)), 0x33) << "modulator bytes of the program";
    const uint8_t level_slot = d.channel == 11 ? uint8_t(d.slot + 3) : d.slot;
    // The bass drum scales its carrier level (0), the others the modulator's (33h).
    EXPECT_EQ(Reg(uint8_t(0x40 + level_slot)), d.channel == 11 ? 1 : fmdrv::ScaledLevel(0x33, 127));
    EXPECT_EQ(Reg(uint8_t(0xA0 + d.freq_voice)), 343 & 0xFF);
    EXPECT_EQ(Reg(uint8_t(0xB0 + d.freq_voice)), (3 << 2) | (343 >> 8)) << "frequency without key-on";
    h_.Render(int(TickSample(0, 17, fmdrv::kDefaultDivisor) - TickSample(0, 1, fmdrv::kDefaultDivisor)));
    EXPECT_EQ(Reg(0xBD), 0xE0) << "note off clears the bit";
  }
}

TEST_F(ResidentDriverVoices, RhythmModeOffLeavesNineMelodicVoices) {
  std::vector<uint8_t> music = {0x00, 0xB0, 0x67, 0x01, 0x00, 0xB0, 0x67, 0x00};
  for (int i = 0; i < 9; ++i) music.insert(music.end(), {0x00, uint8_t(0x90 | i), uint8_t(40 + i), 0x40});
  music.insert(music.end(), {0x40, 0xFF, 0x2F, 0x00});
  PlayFor({SineRecord()}, music, 1);
  EXPECT_EQ(Reg(0xBD), 0xC0);
  for (int v = 0; v < 9; ++v) EXPECT_TRUE(Reg(uint8_t(0xB0 + v)) & 0x20) << "voice " << v;
}

TEST_F(ResidentDriverVoices, ProgramChangeReloadsSoundingVoices) {
  // Two notes of channel 0 sound; the program changes to record 2 of 3.
  PlayFor({Timbre(0x11), Timbre(0x22), Timbre(0x33)},
          {0x00, 0x90, 60, 0x40, 0x00, 0x90, 64, 0x40, 0x05, 0xC0, 0x05, 0x40, 0xFF, 0x2F, 0x00}, 6);
  EXPECT_EQ(Reg(0x20), 0x33) << "program 5 mod 3 = record 2, reloaded at once";
  EXPECT_EQ(Reg(0x21), 0x33);
  int reloads = 0;
  for (const Write& w : h_.writes) reloads += (w.reg == 0x20 || w.reg == 0x21) && w.value == 0x33;
  EXPECT_EQ(reloads, 2) << "each sounding voice once";
}

TEST_F(ResidentDriverVoices, VoiceReloadsOnlyForANewChannelOrProgram) {
  // Channel 0 plays twice (same timbre: loaded once); channel 1 takes a
  // voice of its own; after a program change channel 0 loads again.
  PlayFor({Timbre(0x11), Timbre(0x22)},
          {0x00, 0x90, 60,   0x40, 0x01, 0x90, 60,   0x00, 0x01, 0x90, 62,   0x40, 0x01, 0x90, 62,   0x00, 0x01,
           0xC1, 0x01, 0x00, 0x91, 50,   0x40, 0x01, 0xC0, 0x01, 0x00, 0x90, 60,   0x40, 0x40, 0xFF, 0x2F, 0x00},
          6);
  std::vector<std::pair<uint16_t, uint8_t>> loads;  // (register, value) of every 20h-group write
  for (const Write& w : h_.writes)
    if (w.reg >= 0x20 && w.reg <= 0x35 && (w.reg & 7) < 6) loads.push_back({w.reg, w.value});
  const std::vector<std::pair<uint16_t, uint8_t>> expected = {
      {0x20, 0x11}, {0x23, 0x21},  // voice 0 for channel 0
      {0x21, 0x22}, {0x24, 0x21},  // voice 1 (never used) for channel 1, program 1
      {0x20, 0x22}, {0x23, 0x21},  // voice 0 again: channel 0's program changed
  };
  EXPECT_EQ(loads, expected);
}

TEST_F(ResidentDriverVoices, TheOldestNoteIsCutWhenAllVoicesSound) {
  std::vector<uint8_t> music;
  for (int i = 0; i < 10; ++i) music.insert(music.end(), {uint8_t(i == 0 ? 0 : 1), 0x90, uint8_t(40 + i), 0x40});
  music.insert(music.end(), {0x40, 0xFF, 0x2F, 0x00});
  PlayFor({SineRecord()}, music, 11);
  // The tenth note takes voice 0, whose note (key 40) started first.
  EXPECT_EQ(Reg(0xA0), fmdrv::FrequencyOfKey(49).fnumber & 0xFF);
  const auto b0 = h_.WritesTo(0xB0);
  ASSERT_GE(b0.size(), 3u);
  EXPECT_FALSE(b0[b0.size() - 2].value & 0x20) << "keyed off before it is taken";
  EXPECT_TRUE(b0.back().value & 0x20);
}

TEST_F(ResidentDriverVoices, TransposeShiftsAndClampsKeys) {
  h_.Call(fmdrv::kTranspose, uint16_t(-12));
  PlayFor({SineRecord()}, {0x00, 0x90, 69, 0x40, 0x00, 0x91, 5, 0x40, 0x40, 0xFF, 0x2F, 0x00}, 1);
  EXPECT_EQ(Reg(0xB0), 0x20 | (3 << 2) | (577 >> 8)) << "A an octave down";
  EXPECT_EQ(Reg(0xA1), 343 & 0xFF) << "key 5 − 12 clamps to key 0";
}

TEST_F(ResidentDriverVoices, TransposeControllersRetuneSoundingNotes) {
  // Controller 68h value 64 = 16/64 semitone up; 69h value 64 the same down.
  PlayFor({SineRecord()}, {0x00, 0x90, 69, 0x40, 0x02, 0xB0, 0x68, 64, 0x02, 0xB0, 0x69, 64, 0x40, 0xFF, 0x2F, 0x00},
          3);
  EXPECT_EQ(Reg(0xA0), 585 & 0xFF);
  EXPECT_TRUE(Reg(0xB0) & 0x20) << "still sounding";
  h_.Render(int(TickSample(0, 5, fmdrv::kDefaultDivisor) - TickSample(0, 3, fmdrv::kDefaultDivisor)));
  EXPECT_EQ(Reg(0xA0), fmdrv::FrequencyOfPitch(69 * 64 - 16).fnumber & 0xFF);
}

}  // namespace
