// A quiet core's skip against the same core run sample by sample: for
// each operator setting the skip must be taken (a rest costs no running)
// and leave every output and phase where running would have.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/fmdrv/opl_core.h"
#include "platform/fmdrv/opl_core_rest.h"

namespace {

struct Setting {
  const char* what;
  uint8_t multiple;  // 20h and 23h: the frequency multiple, with vibrato (40h) as given
  uint16_t f_number;
  uint8_t block;
  uint8_t feedback;  // C0h bits 1-3
};

// Channel 0's two operators with a setting, sounded a moment and let go
// with the fastest release, then run until the core is quiet.
void SoundAndFade(fmdrv::OplCore& core, const Setting& s) {
  opl3_chip& chip = core.state;
  OPL3_Reset(&chip, 49716);
  const uint8_t key = uint8_t(s.block << 2 | s.f_number >> 8);
  for (uint16_t op : {0x00, 0x03}) {
    OPL3_WriteReg(&chip, uint16_t(0x20 + op), s.multiple);
    OPL3_WriteReg(&chip, uint16_t(0x40 + op), 0x00);
    OPL3_WriteReg(&chip, uint16_t(0x60 + op), 0xFF);
    OPL3_WriteReg(&chip, uint16_t(0x80 + op), 0x0F);
    OPL3_WriteReg(&chip, uint16_t(0xE0 + op), 0x00);
  }
  OPL3_WriteReg(&chip, 0xC0, uint8_t(s.feedback << 1));
  OPL3_WriteReg(&chip, 0xA0, uint8_t(s.f_number & 0xFF));
  OPL3_WriteReg(&chip, 0xB0, uint8_t(0x20 | key));
  int16_t out[2];
  for (int i = 0; i < 2000; ++i) OPL3_Generate(&chip, out);
  OPL3_WriteReg(&chip, 0xB0, key);
  for (int i = 0; i < 1000000 && !fmdrv::CoreIsQuiet(chip); ++i) OPL3_Generate(&chip, out);
  for (int i = 0; i < 16; ++i) OPL3_Generate(&chip, out);
}

TEST(OplCoreRest, AQuietCoreSkipsItsRestAndComesOutAsRunningWouldHaveLeftIt) {
  const Setting settings[] = {
      {"an ordinary note, feedback 7", 0x01, 345, 4, 7},
      {"vibrato, feedback 5", 0x41, 690, 5, 5},
      // A phase step of a whole half wave: the sign repeats in two samples.
      {"steps of half a wave, feedback 7", 0x08, 512, 7, 7},
      // A quarter wave: the phase meets a half-wave boundary every second
      // sample, so its sign never settles by two samples off it in a row.
      {"steps of a quarter wave, feedback 7", 0x04, 512, 7, 7},
      {"steps of three quarters, feedback 1", 0x0C, 512, 7, 1},
  };
  constexpr uint64_t kSkip = fmdrv::kSkipCycle * 300;
  constexpr uint64_t kWindow = 2048;
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.what);
    fmdrv::OplCore run;
    fmdrv::OplCore skipped;
    SoundAndFade(run, s);
    SoundAndFade(skipped, s);
    ASSERT_TRUE(fmdrv::CoreIsQuiet(skipped.state));
    ASSERT_TRUE(fmdrv::CanSkip(skipped.state, kSkip, kWindow));
    fmdrv::SkipQuietSamples(skipped.state, kSkip);
    int16_t out[2];
    for (uint64_t i = 0; i < kSkip; ++i) OPL3_Generate(&run.state, out);
    std::array<int16_t, 2> last_run{}, last_skipped{};
    for (uint64_t i = 0; i < kWindow; ++i) {
      OPL3_Generate(&run.state, last_run.data());
      OPL3_Generate(&skipped.state, last_skipped.data());
    }
    EXPECT_EQ(last_skipped, last_run);
    for (int slot = 0; slot < 36; ++slot) {
      EXPECT_EQ(skipped.state.slot[slot].pg_phase, run.state.slot[slot].pg_phase) << "slot " << slot;
      EXPECT_EQ(skipped.state.slot[slot].out, run.state.slot[slot].out) << "slot " << slot;
      EXPECT_EQ(skipped.state.slot[slot].prout, run.state.slot[slot].prout) << "slot " << slot;
    }
    EXPECT_EQ(skipped.state.noise, run.state.noise);
    EXPECT_EQ(skipped.state.timer, run.state.timer);
  }
}

}  // namespace
