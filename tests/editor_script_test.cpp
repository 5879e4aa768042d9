// Whole sessions of the program on the headless host, driven by scripts:
// the screens they leave, and a click on a MIDI button stepping by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/captured_song_run.h"
#include "tests/cmf_fixture.h"
#include "tests/dialog_script.h"
#include "tests/png_support.h"
#include "tests/run_binary.h"

namespace {

class EditorScriptTest : public test::CapturedSongRun {
 protected:
  gfx::Screen Shot(const std::string& name) {
    gfx::Screen screen{};
    EXPECT_TRUE(ReadPalettePng(directory_ + "/" + name + ".png", screen)) << name;
    return screen;
  }
};

// Instrument 2 edited with every kind of control, with Test on and a piano
// note; then instrument 3 shown, and instrument 2 again.
TEST_F(EditorScriptTest, ASessionEditsSwitchesStepsAndShowsItsScreens) {
  ProgramRun run =
      Run("click 580 93        # to instrument 2\n"
          "click 40 17         # carrier Frequenz to 15\n"
          "click 94 323        # modulator Volumen, bottom pixel: 0\n"
          "click 160 156       # carrier Attack decrease\n"
          "click 600 197       # Feedback to 7\n"
          "click 493 16        # carrier Tremolo\n"
          "click 493 170       # FM\n"
          "click 493 375       # Test on\n"
          "click 493 417       # midi-instr up by 1\n"
          "click 520 447 2     # midi-note down by 10 (right button)\n"
          "press 200 440       # the piano, note 48, held\n"
          "wait 200\n"
          "release\n"
          "shot edited\n"
          "click 580 93        # to instrument 3\n"
          "shot next\n"
          "click 614 93        # back to instrument 2\n"
          "shot back\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(ScreenMatchesGolden("editor_session_edited", Shot("edited")));
  EXPECT_TRUE(ScreenMatchesGolden("editor_session_next", Shot("next")));
  EXPECT_TRUE(Shot("back") == Shot("edited")) << "the edits were kept in the song";
}

// A script's click is a person's click: a left click on a MIDI button steps
// by one, a right click by ten.
TEST_F(EditorScriptTest, AClickOnAMidiButtonStepsByOne) {
  ProgramRun run = Run("shot before\nclick 493 417\nclick 493 417\nclick 493 417 2\nshot after\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  ProgramRun reference = Run("shot before\nclick 493 417 2\nclick 493 417\nclick 493 417\nshot same\n");
  ASSERT_EQ(reference.exit_code, 0);
  EXPECT_FALSE(Shot("before") == Shot("after"));
  EXPECT_TRUE(Shot("after") == Shot("same"));
  // NumberedInstrument(0) has MIDI instrument byte 13; 13 + 12 = 25 would
  // show a different screen from 13 + 1 + 1 + 10 only if a step was lost.
  ProgramRun twelve =
      Run("click 493 417\nclick 493 417\nclick 493 417\nclick 493 417\nclick 493 417\n"
          "click 493 417\nclick 493 417\nclick 493 417\nclick 493 417\nclick 493 417\n"
          "click 493 417\nclick 493 417\nshot twelve\n");
  ASSERT_EQ(twelve.exit_code, 0);
  EXPECT_TRUE(Shot("twelve") == Shot("same")) << "twelve left clicks give what 1 + 1 + 10 give";
}

// An edit made by a click is in the file that Save writes next.
TEST_F(EditorScriptTest, AClickedEditGoesIntoTheSavedFile) {
  ProgramRun run = Run("click 40 17         # carrier Frequenz of instrument 1 to 15\n" + kClickSave +
                       "type abc\n"
                       "wait 20\n" +
                       kClickLower);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::vector<unsigned char> saved = ReadFileBytes(directory_ + "/abc.sbi");
  ASSERT_EQ(saved.size(), 52u);
  EXPECT_EQ(saved[37] & 0x0F, 15) << "the carrier's multiplier, record byte 1";
  const std::vector<uint8_t> original = NumberedInstrument(0);
  for (int n = 0; n < 14; ++n) {
    if (n == 1) continue;
    EXPECT_EQ(saved[size_t(36 + n)], original[size_t(n)]) << "record byte " << n;
  }
}

// Closing the window while the overwrite question waits answers it with
// " Abbruch ": the old file stays, and the program ends as Exit ends it.
TEST_F(EditorScriptTest, ClosingTheWindowDuringTheOverwriteQuestionKeepsTheFile) {
  WriteFileBytes(directory_ + "/ABC.SBI", {'o', 'l', 'd'});
  ProgramRun run = Run("click 40 17\n" + kClickSave +
                       "type abc\n"
                       "wait 20\n" +
                       kPressLower +  // held: the question comes
                       "wait 20\n"
                       "close\n");
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.output, Run("").output) << "the exit lines of a plain Exit";
  EXPECT_EQ(ReadFileBytes(directory_ + "/ABC.SBI"), (std::vector<unsigned char>{'o', 'l', 'd'}));
  EXPECT_FALSE(std::filesystem::exists(directory_ + "/abc.sbi")) << "one file, whatever its case";
}

// A file size limit is a full disk to the editor: the save ends with the
// report of a write not stored, and leaves no file behind.
TEST_F(EditorScriptTest, AFileSizeLimitIsReportedAsAWriteNotStored) {
  if (!std::filesystem::exists("/bin/bash")) GTEST_SKIP() << "no bash here";
  const std::string script = directory_ + "/.script";
  std::ofstream(script) << kClickSave + "type abc\nwait 20\n" + kClickLower;
  // The limit holds for the editor alone; its report reaches the file
  // through a pipe, which no size limit holds.
  ProgramRun run =
      RunBinary("/bin/bash", {"-c", "set -o pipefail; (ulimit -f 0 && exec \"$0\" SONG.CMF) | cat", KLANGFORMER_BINARY},
                directory_, {{"KLANGFORMER_HOST", "headless"}, {"KLANGFORMER_SCRIPT", script}});
  EXPECT_EQ(run.output, "Runtime error 101 at 1000:0420.\n");
  EXPECT_EQ(run.exit_code, 101) << run.errors;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".script", "SONG.CMF"}));
}

}  // namespace
