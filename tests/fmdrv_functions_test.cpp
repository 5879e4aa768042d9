// The driver's functions as the program sees them through the interrupt:
// answers in AX, the status byte, and the chip's reset state.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/fmdrv/residency.h"
#include "platform/machine/layout.h"
#include "tests/fmdrv_test_support.h"
#include "tests/machine_fixture.h"

using namespace fmdrv_test;

namespace {

class ResidentDriverFunctions : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetTestMachine(); }
  DriverHarness h_;
};

TEST_F(ResidentDriverFunctions, AnswersOfPlayStopAndUnknownFunctions) {
  h_.PlaceSong({SineRecord()}, AuditionStream(69, 0));
  EXPECT_EQ(h_.Call(fmdrv::kGetVersion), fmdrv::kVersion);
  EXPECT_EQ(h_.Call(fmdrv::kStopMusic), fmdrv::kNotPlaying) << "stop when nothing plays";
  EXPECT_EQ(h_.Play(), 0);
  EXPECT_EQ(h_.Play(), fmdrv::kAlreadyPlaying) << "play while playing";
  EXPECT_EQ(h_.Call(fmdrv::kStopMusic), 0);
  EXPECT_EQ(h_.Call(fmdrv::kStopMusic), fmdrv::kNotPlaying);
  for (uint16_t bx : {9, 10, 0x80, 0xFFFF}) EXPECT_EQ(h_.Call(bx, 0x1234), fmdrv::kUnknownFunction) << bx;
  EXPECT_EQ(h_.Call(fmdrv::kResetDriver), 0);
}

TEST_F(ResidentDriverFunctions, StatusByteFollowsPlayMarkerAndEnd) {
  machine::PokeByte(kStatusSegment, kStatusOffset, 0x55);
  // Marker 66h = 07h after the note, then the end of the music.
  std::vector<uint8_t> music = {0x00, 0x90, 0x45, 0x40, 0x05, 0xB0, 0x66, 0x07, 0x05, 0xFF, 0x2F, 0x00};
  h_.PlaceSong({SineRecord()}, music);
  EXPECT_EQ(h_.Status(), 0) << "function 1 clears the byte";
  h_.Play();
  EXPECT_EQ(h_.Status(), 0xFF);
  h_.Render(int(TickSample(0, 6, fmdrv::kDefaultDivisor)));
  EXPECT_EQ(h_.Status(), 0x07);
  h_.RenderUntilEnd(kRate);
  EXPECT_FALSE(h_.driver.playing());
  EXPECT_EQ(h_.Status(), 0) << "the end of the music clears it";
}

TEST_F(ResidentDriverFunctions, ResetStateRegisters) {
  h_.Call(fmdrv::kResetDriver);
  std::map<uint16_t, uint8_t> last;
  for (const Write& w : h_.writes) last[w.reg] = w.value;
  const std::pair<uint16_t, uint8_t> expected[] = {
      {0x01, 0x20},
      {0x08, 0x00},
      {0xBD, 0xC0},
      // voice 0 and voice 8 (slots 00h/03h and 12h/15h) hold the default timbre
      {0x20, 0x01},
      {0x23, 0x11},
      {0x40, 0x4F},
      {0x43, 0x00},
      {0x60, 0xF1},
      {0x63, 0xF2},
      {0x80, 0x53},
      {0x83, 0x74},
      {0xE0, 0x00},
      {0xE3, 0x00},
      {0x32, 0x01},
      {0x35, 0x11},
      {0x52, 0x4F},
      {0x55, 0x00},
      {0x72, 0xF1},
      {0x75, 0xF2},
      {0x92, 0x53},
      {0x95, 0x74},
      {0xF2, 0x00},
      {0xF5, 0x00},
  };
  for (auto [reg, value] : expected) EXPECT_EQ(last.at(reg), value) << std::hex << reg;
  for (int v = 0; v < 9; ++v) EXPECT_EQ(last.at(0xB0 + v) & 0x20, 0) << "voice " << v << " keyed off";
  EXPECT_EQ(h_.driver.divisor(), fmdrv::kDefaultDivisor);
  for (const Write& w : h_.writes) EXPECT_LT(w.reg, 0x100) << "second register set untouched";
}

TEST_F(ResidentDriverFunctions, StopKeysOffEveryVoiceAndClearsDrums) {
  // Rhythm mode, a bass drum hit and two melodic notes that keep sounding.
  std::vector<uint8_t> music = {0x00, 0xB0, 0x67, 0x01, 0x00, 0x9B, 0x30, 0x7F, 0x00, 0x90,
                                0x40, 0x7F, 0x00, 0x91, 0x43, 0x7F, 0x7F, 0xFF, 0x2F, 0x00};
  h_.PlaceSong({SineRecord()}, music);
  h_.Play();
  h_.Render(int(TickSample(0, 1, fmdrv::kDefaultDivisor)));
  ASSERT_EQ(h_.driver.chip().Shadow(0xBD), 0xF0);
  EXPECT_EQ(h_.Call(fmdrv::kStopMusic), 0);
  EXPECT_EQ(h_.driver.chip().Shadow(0xBD) & 0x1F, 0);
  for (int v = 0; v < 9; ++v) EXPECT_EQ(h_.driver.chip().Shadow(uint8_t(0xB0 + v)) & 0x20, 0) << v;
  EXPECT_EQ(h_.Status(), 0);
}

TEST_F(ResidentDriverFunctions, InstalledDriverAnswersThroughItsInterrupt) {
  fmdrv::InstallDriver(0x81, kRate);
  const machine::FarPointer vector = machine::GetVector(0x81);
  EXPECT_EQ(vector.segment, machine::kFmDriverSegment);
  std::string signature;
  for (int i = 0; i < 5; ++i) signature += char(machine::PeekByte(vector.segment, uint16_t(0x103 + i)));
  EXPECT_EQ(signature, "FMDRV");
  machine::Registers r;
  r.bx = fmdrv::kGetVersion;
  machine::CallInterrupt(0x81, r);
  EXPECT_EQ(r.ax, fmdrv::kVersion);
  r.bx = fmdrv::kResetDriver;
  r.ax = 0x1234;
  machine::CallInterrupt(0x81, r);
  EXPECT_EQ(r.ax, 0);
  fmdrv::Uninstall();
  EXPECT_EQ(fmdrv::InstalledDriver(), nullptr);
  EXPECT_EQ(machine::PeekByte(machine::kFmDriverSegment, 0x103), 0);
}

}  // namespace
