// Inputs kept from fuzzing (and a few made by hand) played again: none
// may crash or hang the loader's view, the display or the driver.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/song_fuzz_harness.h"
#include "tests/run_binary.h"

TEST(FuzzReplayTest, KeptInputsPlayWithoutCrashing) {
  const std::filesystem::path inputs = std::filesystem::path(KLANGFORMER_SOURCE_DIR) / "tests" / "fuzz_inputs";
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(inputs)) {
    SCOPED_TRACE(entry.path().filename().string());
    auto bytes = ReadFileBytes(entry.path().string());
    PlayArbitrarySong(bytes.data(), bytes.size());
    ++played;
  }
  EXPECT_GT(played, 0) << "no inputs in " << inputs;
}
