// Inputs kept from fuzzing (and a few made by hand) played again through
// each fuzzer's harness: none may crash, hang or break a harness's checks
// (a broken check aborts, as it does under the fuzzer).
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/dialog_fuzz_harness.h"
#include "fuzz/session_fuzz_harness.h"
#include "fuzz/song_fuzz_harness.h"
#include "fuzz/tool_readers_fuzz_harness.h"
#include "tests/machine_fixture.h"
#include "tests/run_binary.h"

namespace {

struct Target {
  const char* folder;  // under tests/fuzz_inputs
  void (*run)(const uint8_t* data, size_t size);
};

class FuzzReplayTest : public ::testing::TestWithParam<Target> {
 protected:
  void SetUp() override { test::ResetTestMachine(); }
  void TearDown() override { test::ResetTestMachine(); }
};

TEST_P(FuzzReplayTest, KeptInputsRunWithoutFault) {
  const std::filesystem::path inputs =
      std::filesystem::path(KLANGFORMER_SOURCE_DIR) / "tests" / "fuzz_inputs" / GetParam().folder;
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(inputs)) {
    SCOPED_TRACE(entry.path().filename().string());
    auto bytes = ReadFileBytes(entry.path().string());
    GetParam().run(bytes.data(), bytes.size());
    ++played;
  }
  EXPECT_GT(played, 0) << "no inputs in " << inputs;
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzReplayTest,
                         ::testing::Values(Target{"song", PlayArbitrarySong}, Target{"dialog", RunArbitraryDialog},
                                           Target{"tool_readers", ReadToolInput},
                                           Target{"session", RunArbitrarySession}),
                         [](const ::testing::TestParamInfo<Target>& suffix) {
                           return std::string(suffix.param.folder);
                         });

}  // namespace
