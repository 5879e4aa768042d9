// klangformer-render: whole songs through the resident driver into WAV
// files, run as the real tool.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cmf_fixture.h"
#include "tests/run_binary.h"

namespace {

uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

class RenderToolTest : public ::testing::Test {
 protected:
  void SetUp() override { directory_ = MakeTemporaryDirectory(); }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  ProgramRun Render(const std::vector<std::string>& arguments) {
    return RunBinary(KLANGFORMER_RENDER, arguments, directory_, {});
  }
  std::string directory_;
};

TEST_F(RenderToolTest, TheDemoSongBecomesAWavAndARegisterLog) {
  ProgramRun run = Render({KLANGFORMER_DEMO_SONG, "demo.wav", "--seconds", "2", "--opl-log", "opl.log"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  auto wav = ReadFileBytes(directory_ + "/demo.wav");
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(Le32(wav, 24), 48000u) << "sample rate";
  EXPECT_EQ(Le32(wav, 40), 2u * 48000 * 2) << "two seconds of 16-bit mono";
  int peak = 0;
  for (size_t i = 44; i + 1 < wav.size(); i += 2)
    peak = std::max(peak, std::abs(int(int16_t(wav[i] | wav[i + 1] << 8))));
  EXPECT_GT(peak, 1000) << "the demo song is heard in its first two seconds";
  auto log = ReadFileBytes(directory_ + "/opl.log");
  EXPECT_EQ(std::string(log.begin(), log.begin() + 13), "# rate 48000\n");
}

TEST_F(RenderToolTest, SongsTheDriverRefusesOrCannotPlayEndCleanly) {
  CmfFixture too_many;
  too_many.instrument_count_word = 129;
  WriteFileBytes(directory_ + "/MANY.CMF", [&] {
    auto b = BuildCmf(too_many);
    return std::vector<unsigned char>(b.begin(), b.end());
  }());
  ProgramRun refused = Render({"MANY.CMF", "many.wav"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.errors.find("128"), std::string::npos) << refused.errors;

  const std::string corpus = KLANGFORMER_CORPUS_DIR;
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no song corpus";
  for (const char* hostile : {"hostile/i-100_12.cmf", "hostile/i-100_13.cmf", "NECRONOM.CMF"}) {
    ProgramRun run = Render({corpus + "/" + hostile, "out.wav", "--seconds", "5"});
    EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1) << hostile << ": " << run.exit_code << run.errors;
  }
}

}  // namespace
