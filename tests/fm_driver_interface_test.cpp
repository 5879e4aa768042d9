// The program's side of the FM driver: finding it among the interrupts,
// and the registers of every call, against stand-in drivers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "driver/fm_driver_access.h"
#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"
#include "song/song_buffer.h"
#include "tests/machine_fixture.h"

namespace {

struct Call {
  uint8_t vector;
  machine::Registers in;
};

class DriverAccessTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshMachine(); }
  void FreshMachine() {
    test::ResetTestMachine();
    calls_.clear();
  }

  // A driver at vector v in its own segment, answering reset with reset_answer.
  void InstallStandIn(uint8_t v, bool signed_segment, uint16_t reset_answer = 0) {
    uint16_t segment = uint16_t(0x3000 + v * 0x10);
    if (signed_segment)
      for (int i = 0; i < fmdrv::kSignatureLength; ++i)
        machine::PokeByte(segment, uint16_t(fmdrv::kSignatureOffset + i), uint8_t(fmdrv::kSignature[i]));
    machine::InstallService(v, {segment, 0x0200}, [this, v, reset_answer](machine::Registers& r) {
      calls_.push_back({v, r});
      r.ax = r.bx == 8 ? reset_answer : 0;
    });
  }

  // A song in memory at 4000:0010 with the given header words.
  HugePointer SongWithHeader(uint16_t ticks, uint16_t count, uint16_t instruments = 0x28, uint16_t music = 0x48) {
    HugePointer song{0x4000, 0x0010};
    auto word = [&](uint16_t at, uint16_t value) {
      machine::PokeByte(song.segment, uint16_t(song.offset + at), uint8_t(value));
      machine::PokeByte(song.segment, uint16_t(song.offset + at + 1), uint8_t(value >> 8));
    };
    word(kHeaderInstrumentOffset, instruments);
    word(kHeaderMusicOffset, music);
    word(kHeaderTicksPerSecond, ticks);
    word(kHeaderInstrumentCount, count);
    return song;
  }

  std::vector<uint16_t> Functions() const {
    std::vector<uint16_t> functions;
    for (const auto& call : calls_) functions.push_back(call.in.bx);
    return functions;
  }

  std::vector<Call> calls_;
};

TEST_F(DriverAccessTest, FindDriverTakesTheFirstSignedVectorOnly) {
  struct Case {
    const char* what;
    std::vector<std::tuple<uint8_t, bool, uint16_t>> drivers;  // vector, signed, reset answer
    bool found;
    uint16_t interrupt;
    std::vector<uint8_t> reset_through;
  } cases[] = {
      {"none", {}, false, 0, {}},
      {"80h and 81h both signed: 80h", {{0x80, true, 0}, {0x81, true, 0}}, true, 0x80, {0x80}},
      {"only BFh, the last one searched", {{0xBF, true, 0}}, true, 0xBF, {0xBF}},
      {"unsigned handlers are passed over", {{0x80, false, 0}, {0x9A, true, 0}}, true, 0x9A, {0x9A}},
      {"a signed 90h whose reset answers 1 ends the search", {{0x90, true, 1}, {0xA0, true, 0}}, false, 0x90, {0x90}},
      {"7Fh and C0h lie outside the search", {{0x7F, true, 0}, {0xC0, true, 0}}, false, 0, {}},
  };
  for (const auto& c : cases) {
    FreshMachine();
    driver_interrupt = 0;
    for (auto [v, signed_segment, answer] : c.drivers) InstallStandIn(v, signed_segment, answer);
    EXPECT_EQ(FindDriver(), c.found) << c.what;
    EXPECT_EQ(driver_interrupt, c.interrupt) << c.what;
    std::vector<uint8_t> through;
    for (const auto& call : calls_) {
      EXPECT_EQ(call.in.bx, fmdrv::kResetDriver) << c.what;
      through.push_back(call.vector);
    }
    EXPECT_EQ(through, c.reset_through) << c.what;
  }
}

TEST_F(DriverAccessTest, InitResetsAndHandsOverTheStatusByteOnce) {
  InstallStandIn(0x80, true);
  machine::PokeByte(MusicStatusAddress().segment, MusicStatusAddress().offset, 0x55);
  InitFmDriver();
  ASSERT_EQ(Functions(), (std::vector<uint16_t>{8, 1}));
  EXPECT_EQ(calls_[1].in.dx, machine::kProgramDataSegment);
  EXPECT_EQ(calls_[1].in.ax, MusicStatusAddress().offset);
  EXPECT_EQ(ReadAt(MusicStatusAddress()), 0);
  // The start-up check resets again, without function 1.
  EXPECT_TRUE(FindDriver());
  EXPECT_EQ(Functions(), (std::vector<uint16_t>{8, 1, 8}));
}

TEST_F(DriverAccessTest, InitWithoutADriverCallsNothing) {
  InstallStandIn(0x85, true, 7);
  InitFmDriver();
  EXPECT_EQ(Functions(), (std::vector<uint16_t>{8}));
}

TEST_F(DriverAccessTest, PlayMusicSendsClockTableAndMusic) {
  InstallStandIn(0x80, true);
  ASSERT_TRUE(FindDriver());
  calls_.clear();
  HugePointer song = SongWithHeader(96, 16, 0x28, 0x128);
  PlayMusic(song);
  StopMusic();
  ASSERT_EQ(Functions(), (std::vector<uint16_t>{4, 2, 6, 7}));
  EXPECT_EQ(calls_[0].in.ax, fmdrv::kTimerClock / 96);
  EXPECT_EQ(calls_[1].in.cx, 16);
  EXPECT_EQ(calls_[1].in.dx, song.segment);
  EXPECT_EQ(calls_[1].in.ax, song.offset + 0x28);
  EXPECT_EQ(calls_[2].in.dx, song.segment);
  EXPECT_EQ(calls_[2].in.ax, song.offset + 0x128);
}

TEST_F(DriverAccessTest, AddressesAddInSixteenBitsWithoutCarry) {
  InstallStandIn(0x80, true);
  ASSERT_TRUE(FindDriver());
  calls_.clear();
  HugePointer song{0x4000, 0xFFF0};
  for (auto [at, value] : {std::pair<uint16_t, uint16_t>{6, 0x28}, {8, 0x48}, {0x0C, 96}, {0x24, 2}}) {
    HugePointer p = song;
    for (uint16_t i = 0; i < at; ++i) StepForward(p);
    WriteAt(p, uint8_t(value));
    WriteAt(StepForward(p), uint8_t(value >> 8));
  }
  PlayMusic(song);
  ASSERT_EQ(Functions(), (std::vector<uint16_t>{4, 2, 6}));
  EXPECT_EQ(calls_[1].in.dx, 0x4000);
  EXPECT_EQ(calls_[1].in.ax, 0x0018);
  EXPECT_EQ(calls_[2].in.dx, 0x4000);
  EXPECT_EQ(calls_[2].in.ax, 0x0038);
}

TEST_F(DriverAccessTest, InstrumentTableAndClockRateLimits) {
  InstallStandIn(0x80, true);
  ASSERT_TRUE(FindDriver());
  struct Case {
    uint16_t ticks;
    uint16_t count;
    std::vector<uint16_t> functions;
    uint16_t divisor;
  } cases[] = {
      {96, 128, {4, 2, 6, 7}, 12428}, {96, 129, {4, 7}, 12428},       // more than 128 instruments: nothing plays
      {96, 0x0101, {4, 7}, 12428},                                    // the whole word counts, not the low byte
      {19, 1, {4, 2, 6, 7}, 62798},                                   // the largest divisor that fits
      {65535, 1, {4, 2, 6, 7}, 18},   {18, 1, {4, 2, 6, 7}, 0xFFFF},  // too slow for the timer: its slowest rate
      {1, 1, {4, 2, 6, 7}, 0xFFFF},   {0, 1, {4, 2, 6, 7}, 0xFFFF},
  };
  for (const auto& c : cases) {
    calls_.clear();
    PlayMusic(SongWithHeader(c.ticks, c.count));
    StopMusic();
    EXPECT_EQ(Functions(), c.functions) << c.ticks << " ticks, " << c.count << " instruments";
    EXPECT_EQ(calls_[0].in.ax, c.divisor) << c.ticks;
  }
}

}  // namespace

namespace {

// The same calls against the resident driver itself, read back from its
// call log: a whole audition cycle, and a song it must refuse.
TEST(DriverAccessCallLogTest, AnAuditionCycleReachesTheResidentDriverInOrder) {
  struct Case {
    uint16_t instruments;
    std::vector<std::string> functions;
  } cases[] = {
      {128, {"0008", "0001", "0008", "0004", "0002", "0006", "0007"}},
      {129, {"0008", "0001", "0008", "0004", "0007"}},
  };
  for (const auto& c : cases) {
    test::ResetTestMachine();
    std::string log_path = ::testing::TempDir() + "/fmdrv_calls.log";
    auto capture = std::make_unique<fmdrv::CaptureLog>();
    ASSERT_TRUE(capture->Open("", log_path, 48000));
    fmdrv::ResidentDriver& driver =
        fmdrv::InstallDriver(0x80, std::make_unique<fmdrv::ResidentDriver>(48000, nullptr, std::move(capture)));
    InitFmDriver();
    ASSERT_TRUE(FindDriver());

    HugePointer song{0x2000, 0};
    auto word = [&](uint16_t at, uint16_t value) {
      machine::PokeByte(song.segment, at, uint8_t(value));
      machine::PokeByte(song.segment, uint16_t(at + 1), uint8_t(value >> 8));
    };
    word(kHeaderInstrumentOffset, 0x28);
    word(kHeaderMusicOffset, uint16_t(0x28 + 16 * c.instruments));
    word(kHeaderTicksPerSecond, 96);
    word(kHeaderInstrumentCount, c.instruments);
    PlayMusic(song);
    int16_t samples[480];
    driver.Render(samples, 480);
    StopMusic();
    fmdrv::Uninstall();

    std::ifstream log(log_path);
    std::vector<std::string> functions;
    for (std::string line; std::getline(log, line);)
      if (auto bx = line.find("BX="); bx != std::string::npos) functions.push_back(line.substr(bx + 3, 4));
    EXPECT_EQ(functions, c.functions) << c.instruments << " instruments";
  }
}

}  // namespace
