// The editor on songs that are not what their headers say: records that
// lie where the audition stream goes, header words edited as instrument
// bytes, and every song of the corpus stepped through and sounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/editor_state.h"
#include "platform/machine/memory.h"
#include "song/instrument_record.h"
#include "song/song_buffer.h"
#include "tests/dialog_script.h"
#include "tests/editor_session.h"
#include "tests/run_binary.h"
#include "tests/song_corpus.h"

namespace {

const std::filesystem::path kCorpus = KLANGFORMER_CORPUS_DIR;

std::vector<uint8_t> CorpusFile(const std::string& name) {
  auto bytes = ReadFileBytes((kCorpus / name).string());
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class EditorDamagedSongTest : public EditorSession {};

// A header of F6h bytes puts the records at offset 7 and the stream at 38,
// so instrument 2 (39-54) lies under the stream: every note overwrites it.
TEST_F(EditorDamagedSongTest, AnEditUnderTheAuditionStreamSurvivesSteppingAwayAndBack) {
  if (!std::filesystem::exists(kCorpus / "hostile/i-100_12.cmf")) GTEST_SKIP() << kNoCorpus;
  LoadSongBytes(CorpusFile("hostile/i-100_12.cmf"));
  Click(580, 93);
  Click(580, 93);      // instrument 2
  Click(40, 17);       // carrier multiplier 15
  Hold(300, 440, 20);  // a piano note: the stream overwrites the record
  Click(580, 93);      // away to instrument 3
  Click(614, 93);      // and back
  RunEditor();
  ASSERT_EQ(current_instrument, 2);
  EXPECT_EQ(InstrumentByte(kCarrierCharacter) & 0x0F, 15);
}

// The modulator Release of a record at offset 7 is the high nibble's
// partner of the clock word at 0Ch: its top pixel makes the clock 0.
TEST(EditorHeaderEditTest, AClockOfZeroFromAnEditNeitherCrashesNorHangs) {
  if (!std::filesystem::exists(kCorpus / "NECRONOM.CMF")) GTEST_SKIP() << kNoCorpus;
  const std::string directory = MakeTemporaryDirectory();
  std::filesystem::copy_file(kCorpus / "NECRONOM.CMF", directory + "/NECRONOM.CMF");
  ProgramRun run = RunKlangformer({"NECRONOM.CMF"}, directory, {{"KLANGFORMER_CAPTURE", directory}},
                                  "click 493 375\npress 302 197\nwait 100\nrelease\n" + kClickExit);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  std::ifstream log(directory + "/fmdrv.log");
  std::stringstream calls;
  calls << log.rdbuf();
  // The slowest timer for the clock of 0; the song's 3072 instruments are
  // refused, so nothing plays; the stop follows all the same.
  EXPECT_NE(calls.str().find(" clock AX=FFFF "), std::string::npos) << calls.str();
  EXPECT_EQ(calls.str().find(" play "), std::string::npos);
  EXPECT_NE(calls.str().find(" stop "), std::string::npos);
  std::filesystem::remove_all(directory);
}

// Every song of the corpus: up through all its instruments with a test note
// and a piano note at each, an edit, and back down.
TEST(EditorCorpusSessionTest, EverySongStepsThroughAndSoundsWithoutACrashOrAHang) {
  if (!std::filesystem::exists(kCorpus)) GTEST_SKIP() << kNoCorpus;
  std::string script = "click 493 375\n";
  for (int i = 0; i < 256; ++i) script += "click 580 93\nclick 300 440\n";
  script += "click 40 17\n";
  for (int i = 0; i < 256; ++i) script += "click 614 93\n";
  // Every press sounds a note with Test on, and so does the closed window's
  // click on an empty spot of the panels when the script has ended.
  const int presses = 2 * 256 + 1 + 256 + 1;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == "README.md") continue;
    const std::string directory = MakeTemporaryDirectory();
    std::filesystem::copy_file(entry.path(), directory + "/SONG.CMF");
    ProgramRun run = RunKlangformer({"SONG.CMF"}, directory, {{"KLANGFORMER_CAPTURE", directory}}, script);
    std::ifstream log(directory + "/fmdrv.log");
    int plays = 0, stops = 0;
    for (std::string line; std::getline(log, line);) {
      plays += line.find(" play ") != std::string::npos;
      stops += line.find(" stop ") != std::string::npos;
    }
    std::filesystem::remove_all(directory);
    if (name == "i-100_13.cmf") {
      // 59 bytes of a header that promises 200: the load ends the program.
      EXPECT_EQ(run.exit_code, 100) << name;
      continue;
    }
    EXPECT_EQ(run.exit_code, 0) << name << run.errors;
    EXPECT_EQ(stops, presses) << name;
    EXPECT_TRUE(plays == presses || plays == 0) << name << ": " << plays << " plays";
  }
}

}  // namespace
