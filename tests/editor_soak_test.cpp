// The soak on every corpus song that loads: random presses over every
// screen through the real editor loop, with Load and Save in a scratch
// directory. A few hundred presses each here; scripts/run-soak runs
// 10,000 under the sanitizers (SOAK_PRESSES, SOAK_SEED) and prints the
// figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "song/song_buffer.h"
#include "tests/dos_scratch_directory.h"
#include "tests/editor_soak.h"
#include "tests/machine_fixture.h"
#include "tests/song_corpus.h"

namespace {

struct SoakSong {
  const char* name;  // the test's suffix
  const char* path;  // in the corpus folder
};
const SoakSong kSongs[] = {
    {"Two", "2.CMF"},
    {"Necronom", "NECRONOM.CMF"},
    {"Soundtrack", "SNDTRACK.CMF"},
    {"Michaeld", "michaeld.cmf"},
    {"HostileF6Header", "hostile/i-100_12.cmf"},
    {"HostileShort", "hostile/i-100_13.cmf"},
};

uint64_t SongIndex(const SoakSong& song) {
  uint64_t index = 0;
  while (std::string(kSongs[index].name) != song.name) ++index;
  return index;
}

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

class EditorSoakTest : public DosScratchDirectory, public ::testing::WithParamInterface<SoakSong> {
 protected:
  void TearDown() override {
    test::ResetTestMachine();
    DosScratchDirectory::TearDown();
  }

  // Every corpus song that loads goes into the scratch directory, so that
  // the load dialog offers them all. False when the corpus is not there.
  bool CopyLoadableSongs() {
    const std::filesystem::path corpus = KLANGFORMER_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus)) return false;
    for (const SoakSong& song : kSongs) {
      const std::filesystem::path source = corpus / song.path;
      if (!std::filesystem::is_regular_file(source)) continue;
      const std::string name = source.filename().string();
      originals_[name] = ReadFileBytes(source.string());
      WriteFileBytes(name, originals_[name]);
      if (!SongLoads(name)) {
        std::filesystem::remove(name);
        originals_.erase(name);
      }
    }
    return true;
  }

  std::map<std::string, std::vector<unsigned char>> originals_;
};

TEST_P(EditorSoakTest, RandomPressesOverEveryScreenLeaveNothingBroken) {
  if (!CopyLoadableSongs()) GTEST_SKIP() << kNoCorpus;
  const std::string name = std::filesystem::path(GetParam().path).filename().string();
  if (!originals_.count(name)) GTEST_SKIP() << name << " is absent or does not load";

  const int presses = Setting("SOAK_PRESSES", 300);
  const uint64_t seed = uint64_t(Setting("SOAK_SEED", 1)) * 1000 + SongIndex(GetParam());
  SCOPED_TRACE("seed " + std::to_string(seed));
  StartSoakMachine();
  audition_stream_ptr = LoadSong(name);
  EditorSoak soak(seed, presses);
  const bool finished = soak.Run();

  const SoakFigures& f = soak.figures();
  std::printf(
      "soak %s, seed %llu: %d presses, %llu reads, %.1f s; heap in use %llu kB at press %d, %llu kB at the end; "
      "peak RSS %llu kB at press %d, %llu kB at the end; %d screen checks; presses in the load dialog %d, "
      "the save dialog %d, the question %d\n",
      name.c_str(), (unsigned long long)seed, f.presses, (unsigned long long)f.reads, f.seconds,
      (unsigned long long)(f.heap_at_1k / 1024), std::min(1000, std::max(1, presses / 4)),
      (unsigned long long)(f.heap_at_end / 1024), (unsigned long long)f.peak_rss_at_1k,
      std::min(1000, std::max(1, presses / 4)), (unsigned long long)f.peak_rss_at_end, f.screen_checks, f.loads_seen,
      f.saves_seen, f.questions_seen);
  std::fflush(stdout);
  ASSERT_TRUE(finished);

  EXPECT_LE(f.heap_at_end, f.heap_at_1k + 64 * 1024) << "memory grew";
  EXPECT_GT(f.screen_checks, presses / 50);
  // The program never writes a song; every file it saved is a whole SBI.
  for (const auto& [song, bytes] : originals_) EXPECT_TRUE(ReadFileBytes(song) == bytes) << song << " changed";
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (originals_.count(entry.path().filename().string())) continue;
    EXPECT_EQ(entry.path().extension(), ".sbi") << entry.path();
    auto bytes = ReadFileBytes(entry.path().string());
    ASSERT_EQ(bytes.size(), 52u) << entry.path();
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "SBI\x1A") << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(CorpusSongs, EditorSoakTest, ::testing::ValuesIn(kSongs),
                         [](const ::testing::TestParamInfo<SoakSong>& song) { return std::string(song.param.name); });

}  // namespace
