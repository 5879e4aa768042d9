// Runs of the program on a song of three numbered instruments (SONG.CMF)
// in a folder of its own, with its captures written there: the base of
// the tests that drive a whole session through a script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cmf_fixture.h"
#include "tests/run_binary.h"

namespace test {

class CapturedSongRun : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = MakeTemporaryDirectory();
    CmfFixture song;
    for (int k = 0; k < 3; ++k) song.instruments.push_back(NumberedInstrument(k));
    auto bytes = BuildCmf(song);
    WriteFileBytes(directory_ + "/SONG.CMF", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  ProgramRun Run(const std::string& script) {
    return RunKlangformer({"SONG.CMF"}, directory_, {{"KLANGFORMER_CAPTURE", directory_}}, script);
  }

  std::string directory_;
};

}  // namespace test
