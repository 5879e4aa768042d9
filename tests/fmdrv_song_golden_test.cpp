// Whole songs through the resident driver, every register write kept: the
// demo song, the kept song inputs that carry music and a busy bar made
// here, each played to its end as the editor hands a song over, held against a golden opl.log
// (the sample of each write, the register, the value). The comparison
// with AdPlug's player looks at notes only; these logs carry the levels,
// the voices and the timing as well, so a change to velocity scaling,
// voice choice or timing shows as a diff (GOLDEN_UPDATE=1 rewrites them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/cmf_fixture.h"
#include "tests/fmdrv_test_support.h"
#include "tests/golden.h"
#include "tests/machine_fixture.h"
#include "tests/run_binary.h"

using namespace fmdrv_test;

namespace {

// Longer than any of the songs; one that has not ended by then fails.
constexpr uint64_t kMostFrames = uint64_t(kRate) * 300;

struct GoldenSong {
  const char* name;  // the test's suffix and the golden's file name
  std::vector<uint8_t> (*make)();
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> KeptSongInput(const char* file) {
  return FileBytes((std::filesystem::path(KLANGFORMER_SOURCE_DIR) / "tests" / "fuzz_inputs" / "song" / file).string());
}

// A busy bar in rhythm mode: three melodic notes at velocities 1, 64 and
// 127, the five drums at five velocities, more melodic notes than the six
// voices left (the oldest is taken), a program change of a sounding
// channel, a fine transposition, an 8n note-off, and drums let go.
std::vector<uint8_t> BusySong() {
  CmfFixture song;
  for (int k = 0; k < 3; ++k) song.instruments.push_back(NumberedInstrument(k));
  song.music = {
      0x00, 0xC0, 0x00,        // channel 0: program 0
      0x00, 0xB0, 0x67, 0x01,  // rhythm mode on
      0x00, 0x90, 0x3C, 0x01,  // C4 at velocity 1
      0x00, 0x91, 0x40, 0x40,  // E4 at 64
      0x00, 0x92, 0x43, 0x7F,  // G4 at 127
      0x00, 0x9B, 0x24, 0x60,  // bass drum
      0x00, 0x9C, 0x26, 0x30,  // snare
      0x00, 0x9D, 0x2D, 0x7F,  // tom
      0x00, 0x9E, 0x31, 0x10,  // cymbal
      0x00, 0x9F, 0x2A, 0x50,  // hi-hat
      0x0C, 0x93, 0x30, 0x50,  // four more notes than voices are free
      0x00, 0x94, 0x32, 0x50,  //
      0x00, 0x95, 0x34, 0x50,  //
      0x00, 0x96, 0x35, 0x50,  //
      0x00, 0x97, 0x37, 0x50,  // the seventh melodic note takes the oldest voice
      0x0C, 0xC1, 0x02,        // channel 1 changes program while it sounds
      0x00, 0xB2, 0x68, 0x20,  // channel 2 tuned up by 8/64 semitone
      0x0C, 0x80, 0x3C, 0x00,  // C4 off with 8n
      0x00, 0x9B, 0x24, 0x00,  // bass drum off
      0x00, 0x9F, 0x2A, 0x00,  // hi-hat off
      0x18, 0xFF, 0x2F, 0x00,  // end
  };
  return BuildCmf(song);
}

class ResidentDriverSongGolden : public ::testing::TestWithParam<GoldenSong> {};

TEST_P(ResidentDriverSongGolden, EveryRegisterWriteMatchesTheGolden) {
  const GoldenSong& song = GetParam();
  const std::vector<uint8_t> bytes = song.make();
  ASSERT_FALSE(bytes.empty()) << song.name;
  test::ResetTestMachine();
  const std::string actual_path =
      (std::filesystem::temp_directory_path() / ("klangformer_" + std::string(song.name) + "_opl.log")).string();
  std::unique_ptr<fmdrv::CaptureLog> capture = OpenCapture(actual_path, "");
  ASSERT_TRUE(capture);
  DriverHarness h(std::move(capture));
  // Only the writes count: the chip need not make its sound.
  h.driver.chip().set_sounding(false);
  PlaceAndStartCmf(h.driver, bytes);
  h.RenderUntilEnd(kMostFrames);
  EXPECT_FALSE(h.driver.playing()) << "the song ends by itself";
  ASSERT_TRUE(h.driver.FinishCapture());
  EXPECT_TRUE(test::TextMatchesGolden("song_" + std::string(song.name) + ".opl.log", ReadText(actual_path)))
      << "actual log in " << actual_path;
  std::filesystem::remove(actual_path);
}

INSTANTIATE_TEST_SUITE_P(Songs, ResidentDriverSongGolden,
                         ::testing::Values(GoldenSong{"demo", [] { return FileBytes(KLANGFORMER_DEMO_SONG); }},
                                           GoldenSong{"every_event", [] { return KeptSongInput("every_event.cmf"); }},
                                           GoldenSong{"fastest_clock",
                                                      [] { return KeptSongInput("fastest_clock.cmf"); }},
                                           GoldenSong{"busy_rhythm_bar", BusySong}),
                         [](const ::testing::TestParamInfo<GoldenSong>& song) { return std::string(song.param.name); });

}  // namespace
