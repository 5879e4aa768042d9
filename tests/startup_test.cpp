// The program as a whole, run on the headless host: the order of the
// start-up checks, their messages and exit codes, the command line, and
// the normal exit.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "klangformer_version.h"
#include "platform/command_line.h"
#include "shell/startup.h"
#include "tests/cmf_fixture.h"
#include "tests/dialog_script.h"
#include "tests/fifo_release.h"
#include "tests/run_binary.h"

namespace {

// What the program prints when it ends the normal way. Tests compare the whole output with it, so
// a match also shows that the song was found and no start-up check stopped the run.
const std::string kExitLines = "\nKel Tonmolo\n\nKlangweg 1, 12345 Musterstadt\n";

// Gives each test a temporary folder of its own and a valid song held in memory. No song is on
// disk until a test writes one, so the test decides which names the program can find.
class ShellStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = MakeTemporaryDirectory();
    CmfFixture song;
    song.instruments = {NumberedInstrument(0), NumberedInstrument(1)};
    song_ = BuildCmf(song);
  }
  // Takes away whatever the test left behind. remove_all deletes a symbolic link itself and not
  // its target, so the links to /dev/full made below do no harm to the device. A read-only song
  // goes too, as deleting depends on the folder's permissions.
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // The name may include a folder below the temporary one, as in "music/SONG.CMF"; the tests
  // create that folder first.
  void WriteSong(const std::string& name) {
    std::vector<unsigned char> bytes(song_.begin(), song_.end());
    WriteFileBytes(directory_ + "/" + name, bytes);
  }

  std::string directory_;
  // The bytes of a complete song. Tests that need a broken one write just the first 0x30 bytes of
  // it.
  std::vector<uint8_t> song_;
};

// One run and the exact text it must print. Despite the name, a row may also expect a normal exit:
// those rows show the setting next to a failing one that still works.
struct FailureCase {
  const char* what;
  std::map<std::string, std::string> environment;
  std::vector<std::string> arguments;
  std::string output;
};

// The exit code is 0 for a failed check as well as for a normal exit, so the printed text is what
// tells the rows apart.
TEST_F(ShellStartupTest, EachFailingCheckPrintsItsLineAndEndsWithZero) {
  // The song exists for the rows that name it, so their failure comes from the setting and not
  // from a missing file.
  WriteSong("SONG.CMF");
  // Outputs are compared whole, so the row with both drivers missing proves that the first failed
  // check ends the run: a second message would break the match. The two memory rows pin the limit
  // from both sides, 15624 being refused and 15625 accepted.
  const FailureCase cases[] = {
      {"no mouse driver", {{"KLANGFORMER_MOUSE", "none"}}, {"SONG"}, "Keine MS-Mouse gefunden\n"},
      {"no mouse and no FM driver: the mouse is tested first",
       {{"KLANGFORMER_MOUSE", "none"}, {"KLANGFORMER_FMDRV", "none"}},
       {"SONG"},
       "Keine MS-Mouse gefunden\n"},
      {"no FM driver", {{"KLANGFORMER_FMDRV", "none"}}, {"SONG"}, "SBFMDRV nicht gefunden\n"},
      {"driver at another interrupt", {{"KLANGFORMER_FMDRV", "0xBF"}}, {"SONG"}, kExitLines},
      {"driver outside the searched range", {{"KLANGFORMER_FMDRV", "0x7F"}}, {"SONG"}, "SBFMDRV nicht gefunden\n"},
      {"missing song", {}, {"NOSUCH"}, "Datei nicht gefunden\n"},
      {"no argument: the dialog chooses nothing", {}, {}, ""},
      {"not enough memory for the song buffer",
       {{"KLANGFORMER_DOS_MEMORY", "15624"}},
       {"SONG"},
       "Nicht gen\xC3\xBCgend Speicher verf\xC3\xBCgbar\n"},
      {"just enough memory", {{"KLANGFORMER_DOS_MEMORY", "15625"}}, {"SONG"}, kExitLines},
  };
  for (const auto& c : cases) {
    ProgramRun run = RunKlangformer(c.arguments, directory_, c.environment);
    // EXPECT lets the remaining rows run after a mismatch, and the label says which row it was.
    EXPECT_EQ(run.output, c.output) << c.what;
    EXPECT_EQ(run.exit_code, 0) << c.what << "\n" << run.errors;
  }
}

TEST_F(ShellStartupTest, WithoutADisplayTheWindowHostFindsNoVga) {
  WriteSong("SONG.CMF");
  // No KLANGFORMER_HOST: the window host, and no DISPLAY to open it on.
  ProgramRun run = RunBinary(KLANGFORMER_BINARY, {"SONG"}, directory_, {{"SDL_AUDIODRIVER", "dummy"}});
  // A window that cannot be opened is reported like a failed start-up check: a line on standard
  // output and exit code 0.
  EXPECT_EQ(run.output, "Keine VGA-Karte gefunden\n");
  EXPECT_EQ(run.exit_code, 0);
}

// Without a sound card the window host says so in one line of its own
// (ALSA's own error lines kept off the terminal) and runs on silent. Only
// where this machine has no sound card: CI's and most build machines.
TEST_F(ShellStartupTest, WithoutASoundCardOneLineSaysSo) {
  // With no card present, ALSA's list holds a first line containing "no soundcards". If the file
  // cannot be opened or is empty, the condition below is false as well and the test runs; it is
  // skipped just when a first line is read that says something else.
  std::ifstream cards("/proc/asound/cards");
  std::string first_line;
  if (cards && std::getline(cards, first_line) && first_line.find("no soundcards") == std::string::npos)
    GTEST_SKIP() << "this machine has a sound card";
  WriteSong("SONG.CMF");
  ProgramRun run =
      RunBinary(KLANGFORMER_BINARY, {"SONG"}, directory_, {{"SDL_AUDIODRIVER", "alsa"}, {"SDL_VIDEODRIVER", "x11"}});
  // The error text is compared whole, so one stray line from the ALSA library would fail the test.
  EXPECT_EQ(run.errors, "klangformer machine: no sound device; running without sound\n");
  // Missing sound does not stop the start-up: the run goes on to the display check and ends there.
  EXPECT_EQ(run.output, "Keine VGA-Karte gefunden\n");
  EXPECT_EQ(run.exit_code, 0);
}

TEST_F(ShellStartupTest, TheCommandLineNamesTheSong) {
  // The rows with "sub" start in this folder and climb out with "..", so it has to exist before
  // the runs.
  std::filesystem::create_directory(directory_ + "/sub");
  WriteSong("SONG.cmf");
  // Needed by the "..\SONG" row: the dots in the path keep ".cmf" from being added, so a file
  // without a suffix must be there.
  WriteSong("SONG");
  WriteSong("song.cmf.bak");
  // Found by the ABCDEFGHIJ row. Ten letters plus ".cmf" make 14 characters, the cut to 12 leaves
  // ABCDEFGHIJ.c, and DOS shortens the part before the dot to eight letters.
  WriteSong("ABCDEFGH.C");
  WriteSong("ABCDEFGH.CMF");
  struct ArgumentCase {
    std::vector<std::string> arguments;
    // Working folder relative to the temporary one; empty means the temporary folder itself.
    std::string cwd;
    bool loads;
  } cases[] = {
      {{"SONG"}, "", true},         // ".cmf" appended
      {{"song.cmf"}, "", true},     // used as it is (DOS names ignore case)
      {{"..\\SONG"}, "sub", true},  // a dot anywhere: nothing appended, SONG itself
      {{"../SONG.CMF"}, "sub", true},
      {{"SONG", "NOSUCH"}, "", true},  // only the first argument counts
      {{"NOSUCH", "SONG"}, "", false},
      {{"SONG.XYZ"}, "", false},
      // ABCDEFGHIJ.c after the cut to 12; DOS reads that name as ABCDEFGH.C
      {{"ABCDEFGHIJ"}, "", true},
      {{"ABCDEFGH.CMFX"}, "", true},  // 13 characters: the X is cut
  };
  for (const auto& c : cases) {
    ProgramRun run = RunKlangformer(c.arguments, directory_ + "/" + c.cwd);
    // The first argument labels a failure, so each row needs at least one.
    EXPECT_EQ(run.output, c.loads ? kExitLines : "Datei nicht gefunden\n") << c.arguments.front();
    EXPECT_EQ(run.exit_code, 0) << c.arguments.front() << "\n" << run.errors;
  }
}

// The program is started in "elsewhere" while the songs lie in "music", so a file written to the
// wrong folder shows up.
TEST_F(ShellStartupTest, ASongGivenByItsPathIsEditedInItsFolder) {
  const std::string music = directory_ + "/music";
  std::filesystem::create_directories(music);
  std::filesystem::create_directories(directory_ + "/elsewhere");
  WriteSong("music/SONG.CMF");
  WriteSong("music/soundtrack_final.cmf");
  // Saves under the name abc, which must produce abc.sbi. The same script is handed to the rows
  // whose song is not found; there it must produce nothing.
  const std::string save_abc = kClickSave + "type abc\nwait 20\n" + kClickLower;
  struct Case {
    std::string argument;
    std::string output;
  } cases[] = {
      {"../music/soundtrack_final.cmf", kExitLines},  // handed over as SOUNDT~1.CMF
      {music + "/SONG.CMF", kExitLines},
      {"../music/song", kExitLines},  // the program's own rules, in that folder
      {"../music/NOSUCH.CMF", "Datei nicht gefunden\n"},
      {"../nosuch/SONG.CMF", "Datei nicht gefunden\n"},
      {"../music/", "Datei nicht gefunden\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    // Clears the result of the row before; otherwise an old abc.sbi would pass for this row's
    // save. Removing a file that does not exist is no error.
    std::filesystem::remove(music + "/abc.sbi");
    ProgramRun run = RunKlangformer({c.argument}, directory_ + "/elsewhere", {}, save_abc);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    // Save lands beside the song.
    EXPECT_EQ(ReadFileBytes(music + "/abc.sbi").size(), c.output == kExitLines ? 52u : 0u);
    // The folder the program was started in must stay untouched, whether or not the song loaded.
    EXPECT_FALSE(std::filesystem::exists(directory_ + "/elsewhere/abc.sbi"));
  }
  // The Load dialog lists the song's folder: its first entry there is a
  // song too short for its header.
  std::vector<unsigned char> bytes(song_.begin(), song_.begin() + 0x30);
  // Written after the rows above, so that they run without it. It holds 0x30 (48) bytes while its
  // header places the music at 0x48 (72).
  WriteFileBytes(music + "/BROKEN.CMF", bytes);
  ProgramRun run = RunKlangformer({"../music/SONG.CMF"}, directory_ + "/elsewhere", {},
                                  kClickLoad + PressOnEntry(0) + "release\n" + kClickLower);
  // A song that fails to load from inside the editor ends the program with the run-time error,
  // whose number is also the exit code. The normal exit lines do not appear.
  EXPECT_EQ(run.output, "Runtime error 100 at 1000:0310.\n");
  EXPECT_EQ(run.exit_code, 100);
}

// The file a command line names is the file opened: a long name found
// whole, with ".cmf" added before DOS's 8.3 rule applies, and a file DOS
// cannot reach (a twin in another case, a hidden name) refused in words.
TEST_F(ShellStartupTest, TheFileNamedIsTheFileOpened) {
  std::filesystem::create_directory(directory_ + "/dir");
  // ABC.CMF and abc.cmf must exist side by side, which takes a file system that distinguishes
  // case. "soundtrack" has more than eight letters, so its rows need the long name to be matched
  // before any shortening.
  for (const char* name : {"dir/ABC.CMF", "dir/abc.cmf", "dir/soundtrack.cmf", "soundtrack.cmf", "ABC.CMF", "abc.cmf",
                           ".hidden.cmf", "Long Twin.cmf", "long twin.cmf"})
    WriteSong(name);
  // Shared by the rows where ABC.CMF wins over abc.cmf. The "long twin" row spells out its own
  // text because the winner there also has a short name: LONGTW~1.CMF, the first six letters
  // without the space, then ~1.
  const std::string twin = "DOS holds one file per name whatever its case; it takes ABC.CMF for this name";
  // Two kinds of refusal are kept apart. A file that exists but is out of DOS's reach gives exit
  // code 66 and a line on standard error, with nothing on standard output. A name that matches no
  // file gets the program's own "Datei nicht gefunden" on standard output and exit code 0.
  struct Case {
    std::string argument;
    int exit_code;
    std::string output, errors;
  } cases[] = {
      {"dir/ABC.CMF", 0, kExitLines, ""},
      {"dir/abc.cmf", 66, "", "klangformer: dir/abc.cmf: DOS cannot reach this file (" + twin + ")\n"},
      {"abc.cmf", 66, "", "klangformer: abc.cmf: DOS cannot reach this file (" + twin + ")\n"},
      {"abc", 66, "", "klangformer: abc: DOS cannot reach this file (" + twin + ")\n"},
      {"long twin.cmf", 66, "",
       "klangformer: long twin.cmf: DOS cannot reach this file (DOS holds one file per name whatever its case; it "
       "takes Long Twin.cmf (LONGTW~1.CMF) for this name)\n"},
      {"Long Twin", 0, kExitLines, ""},
      {"dir/soundtrack", 0, kExitLines, ""},
      {"dir/soundtrack.cmf", 0, kExitLines, ""},
      {"soundtrack", 0, kExitLines, ""},
      {"soundtrack.cmf", 0, kExitLines, ""},
      {"SOUNDTRACK.CMF", 0, kExitLines, ""},  // DOS's lookup ignores case
      {"soundtrack_final", 0, "Datei nicht gefunden\n", ""},
      {".hidden.cmf", 66, "",
       "klangformer: .hidden.cmf: DOS cannot reach this file (DOS does not see names that start with a dot)\n"},
      // A folder is no file DOS cannot reach: the program answers.
      {".", 0, "Datei nicht gefunden\n", ""},
      {"..", 0, "Datei nicht gefunden\n", ""},
      {"dir/..", 0, "Datei nicht gefunden\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    ProgramRun run = RunKlangformer({c.argument}, directory_);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.output, c.output);
    // Checked for the successful rows too, where standard error must stay empty.
    EXPECT_EQ(run.errors, c.errors);
  }
}

TEST_F(ShellStartupTest, HelpVersionAndUnknownOptionsBeforeTheMachineBoots) {
  // Used by the last loop, which needs a song that loads. The option rows never get as far as
  // opening it.
  WriteSong("SONG.CMF");
  // A setting the machine refuses: answered all the same, before boot.
  const std::map<std::string, std::string> bad_setting = {{"KLANGFORMER_FMDRV", "bogus"}};
  // Help and version go to standard output with code 0; an unknown option leaves standard output
  // empty and gives code 2 with a hint on standard error.
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string output, errors;
  } cases[] = {
      {{"--help"}, 0, machine::kHelpText, ""},
      {{"-h"}, 0, machine::kHelpText, ""},
      {{"--version"}, 0, std::string("klangformer ") + kKlangformerVersion + "\n", ""},
      {{"--frob"}, 2, "", "klangformer: unknown option --frob\nTry 'klangformer --help'.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    ProgramRun run = RunKlangformer(c.arguments, directory_, bad_setting);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.errors, c.errors);
  }
  // After "--" every argument is a name; "-" alone is one too.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--", "--help"}, std::vector<std::string>{"-"}}) {
    // Run without the bad setting, since here the machine has to boot for the program to look for
    // the file.
    ProgramRun run = RunKlangformer(arguments, directory_);
    EXPECT_EQ(run.output, "Datei nicht gefunden\n");
    EXPECT_EQ(run.exit_code, 0);
  }
  // Options stand before the song: what follows it is left to the
  // program, which ignores every argument but the first.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--", "SONG.CMF"}, std::vector<std::string>{"SONG.CMF", "--help"},
        std::vector<std::string>{"SONG.CMF", "-x"}}) {
    // The last argument is the label because the first one, "SONG.CMF", is the same in two of
    // these runs.
    SCOPED_TRACE(arguments.back());
    ProgramRun run = RunKlangformer(arguments, directory_);
    EXPECT_EQ(run.output, kExitLines);
    EXPECT_EQ(run.exit_code, 0);
  }
}

// Calls the naming rule directly, without starting the program. The order matters: ABCDEFGHIJ
// becomes ABCDEFGHIJ.cmf and then ABCDEFGHIJ.c, while cutting first would leave all four
// characters of the suffix. ABCDEFGH plus ".cmf" is exactly 12 and stays whole. Any dot, even the
// last character as in "A.", prevents the suffix, and an empty argument yields just ".cmf".
TEST(ShellSongFileNameTest, SuffixFirstThenTheCutToTwelve) {
  struct Case {
    const char* argument;
    const char* name;
  } cases[] = {
      {"SONG", "SONG.cmf"},
      {"song.cmf", "song.cmf"},
      {"..\\SONG", "..\\SONG"},
      {"ABCDEFGHIJ", "ABCDEFGHIJ.c"},
      {"ABCDEFGH", "ABCDEFGH.cmf"},
      {"ABCDEFGH.CMFX", "ABCDEFGH.CMF"},
      {"A.", "A."},
      {"", ".cmf"},
  };
  for (const auto& c : cases) EXPECT_EQ(SongFileNameFromArgument(c.argument), c.name) << c.argument;
  // This function stores its result in the global song_file_name. It cuts 16 letters to 12 and
  // adds no suffix, so a suffix has to be in the name before it is called.
  AssignSongFileName("ABCDEFGHIJKLMNOP");
  EXPECT_EQ(song_file_name, "ABCDEFGHIJKL");
}

TEST_F(ShellStartupTest, AReadOnlySongLoads) {
  WriteSong("SONG.CMF");
  // Nobody may write the file now, so the loader must manage with read access alone.
  chmod((directory_ + "/SONG.CMF").c_str(), 0444);
  ProgramRun run = RunKlangformer({"SONG.CMF"}, directory_);
  EXPECT_EQ(run.output, kExitLines);
  EXPECT_EQ(run.exit_code, 0);
}

TEST_F(ShellStartupTest, ANamedPipeAsSongIsAFileThatCannotBeOpened) {
  // Opening a named pipe for reading normally blocks until a writer appears, so a program that
  // simply opened its song would hang here. The argument PIPE reaches PIPE.CMF through the added
  // suffix.
  FifoRelease pipe(directory_ + "/PIPE.CMF");
  ProgramRun run = RunKlangformer({"PIPE"}, directory_);
  // The helper frees a program that is stuck on the pipe, so a hang shows up as this failure and
  // does not stall the whole test run.
  EXPECT_FALSE(pipe.released()) << "the program waited on the pipe";
  EXPECT_EQ(run.output, "Datei nicht gefunden\n");
  EXPECT_EQ(run.exit_code, 0) << run.errors;
}

TEST_F(ShellStartupTest, ASongShorterThanItsHeaderSaysEndsWithRunTimeError100) {
  // The file ends after 48 bytes, 24 short of byte 72, where the header says the music starts.
  std::vector<unsigned char> bytes(song_.begin(), song_.begin() + 0x30);  // music offset says 0x48
  WriteFileBytes(directory_ + "/SHORT.CMF", bytes);
  ProgramRun run = RunKlangformer({"SHORT.CMF"}, directory_);
  EXPECT_EQ(run.output, "Runtime error 100 at 1000:0310.\n");
  EXPECT_EQ(run.exit_code, 100);
}

TEST_F(ShellStartupTest, ClosingTheWindowEndsTheEditorTheNormalWay) {
  WriteSong("SONG.CMF");
  // Four ways to end: a script with nothing in it, closing at once, closing after some mouse
  // movement, and the editor's own Exit. They must look alike from outside, so running out of
  // script counts as a normal end.
  for (const std::string& script :
       {std::string(), std::string("close\n"), std::string("move 100 100\nwait 50\nclose\n"), kClickExit}) {
    ProgramRun run = RunKlangformer({"SONG.CMF"}, directory_, {}, script);
    EXPECT_EQ(run.output, kExitLines) << script;
    EXPECT_EQ(run.exit_code, 0) << script << run.errors;
  }
}

TEST_F(ShellStartupTest, TheDriverIsResetTwiceAndGivenTheStatusByteOnce) {
  WriteSong("SONG.CMF");
  // The host writes its logs and pictures into this folder, which is created before the run.
  std::string capture = directory_ + "/capture";
  std::filesystem::create_directory(capture);
  ProgramRun run =
      RunKlangformer({"SONG.CMF"}, directory_, {{"KLANGFORMER_CAPTURE", capture}}, "wait 20\nshot editor\n");
  // ASSERT, because the log read next means nothing if the run failed.
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  auto log = ReadFileBytes(capture + "/fmdrv.log");
  std::istringstream lines(std::string(log.begin(), log.end()));
  std::vector<std::string> functions;
  for (std::string line; std::getline(lines, line);) {
    auto bx = line.find("BX=");
    // Must stop here when nothing is found: npos + 3 wraps round to 2, and the line below would
    // cut four unrelated characters.
    ASSERT_NE(bx, std::string::npos) << line;
    // Skips the three characters of "BX=" and keeps the four digits after them, so "BX=0008"
    // yields "0008", the number of the driver function called.
    functions.push_back(line.substr(bx + 3, 4));
  }
  // The driver layer's own start (reset, status byte), then the start-up check.
  EXPECT_EQ(functions, (std::vector<std::string>{"0008", "0001", "0008"}));
  EXPECT_TRUE(std::filesystem::exists(capture + "/editor.png"));
}

TEST_F(ShellStartupTest, ACaptureThatCannotBeWrittenSaysSoAndFailsTheRun) {
  // Writing to /dev/full fails with "No space left on device", which imitates a full disk without
  // filling one.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  WriteSong("SONG.CMF");
  const std::string script = "wait 20\nshot editor\n";
  // Each capture in turn lands on a full disk; the others are written.
  for (const char* full : {"", "editor.png", "audio.wav", "opl.log", "fmdrv.log"}) {
    // The empty name is the control run: no capture is blocked, and the run must end with code 0
    // and no error text.
    SCOPED_TRACE(*full ? full : "nothing full");
    const std::string capture = directory_ + "/capture";
    // Starts each round with a fresh folder, so the link from the round before cannot block a
    // second capture.
    std::filesystem::remove_all(capture);
    std::filesystem::create_directory(capture);
    // The link bears the name of the capture, so what the program writes there goes to the device.
    if (*full) std::filesystem::create_symlink("/dev/full", capture + "/" + full);
    ProgramRun run = RunKlangformer({"SONG.CMF"}, directory_, {{"KLANGFORMER_CAPTURE", capture}}, script);
    // The editor still ends normally; a lost capture shows in the exit code and on standard error,
    // not in the program's own output.
    EXPECT_EQ(run.output, kExitLines);
    if (*full) {
      EXPECT_EQ(run.exit_code, 74);
      // An exact match, so the captures that were not blocked must not be mentioned.
      EXPECT_EQ(run.errors, "klangformer machine: cannot write the capture " + capture + "/" + full +
                                ": No space left on device\n");
    } else {
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_EQ(run.errors, "");
    }
  }
}

TEST_F(ShellStartupTest, CapturesThatCannotBeWrittenFailTheRunOnceForEachCapture) {
  WriteSong("SONG.CMF");
  // A folder where each capture would go: none of them can be written.
  const std::string capture = directory_ + "/blocked";
  // A folder cannot be opened for writing as a file, so each of these names fails. The call
  // creates the "blocked" folder along the way.
  for (const char* file : {"opl.log", "fmdrv.log", "one.png", "audio.wav"})
    std::filesystem::create_directories(capture + "/" + file);
  // The same picture is taken twice on purpose: its file fails two times but may be reported once.
  ProgramRun run = RunKlangformer({"SONG.CMF"}, directory_, {{"KLANGFORMER_CAPTURE", capture}}, "shot one\nshot one\n");
  EXPECT_EQ(run.output, kExitLines);
  EXPECT_EQ(run.exit_code, 74);
  for (const char* file : {"opl.log", "fmdrv.log", "one.png", "audio.wav"}) {
    const std::string line = "cannot write the capture " + capture + "/" + file + ": Is a directory\n";
    const size_t first = run.errors.find(line);
    EXPECT_NE(first, std::string::npos) << file << " in\n" << run.errors;
    // Looks for a second copy just past the start of the first. If there was no first, npos + 1
    // wraps to 0 and the search finds nothing again, so a missing line is reported by the check
    // above alone.
    EXPECT_EQ(run.errors.find(line, first + 1), std::string::npos) << file << " named twice";
  }
}

TEST_F(ShellStartupTest, ARunTimeErrorKeepsItsCodeWhenACaptureFails) {
  std::vector<unsigned char> bytes(song_.begin(), song_.begin() + 0x30);
  WriteFileBytes(directory_ + "/SHORT.CMF", bytes);
  // Blocks one capture, so the run has two reasons to fail: the short song and the sound file.
  std::filesystem::create_directories(directory_ + "/blocked/audio.wav");
  ProgramRun run = RunKlangformer({"SHORT.CMF"}, directory_, {{"KLANGFORMER_CAPTURE", directory_ + "/blocked"}});
  // The run-time error wins over the 74 that a failed capture gives by itself; the capture is
  // still reported on standard error.
  EXPECT_EQ(run.exit_code, 100);
  EXPECT_NE(run.errors.find("cannot write the capture"), std::string::npos);
}

TEST_F(ShellStartupTest, TheSameScriptGivesTheSameCaptures) {
  WriteSong("SONG.CMF");
  // Takes a picture before and after a mouse press, so that input and its timing are part of what
  // must repeat.
  const std::string script = "move 100 100\nwait 30\nshot one\npress 300 440\nwait 5\nshot two\nrelease\n";
  // The captures of the first run, in the order of the file list below; the second run finds its
  // partner by index, so both must go through the same list.
  std::vector<std::vector<unsigned char>> first;
  for (int run_number = 0; run_number < 2; ++run_number) {
    // A folder for each run keeps the second from overwriting the first.
    std::string capture = directory_ + "/capture" + std::to_string(run_number);
    std::filesystem::create_directory(capture);
    ProgramRun run = RunKlangformer({"SONG.CMF"}, directory_, {{"KLANGFORMER_CAPTURE", capture}}, script);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    int index = 0;
    for (const char* file : {"one.png", "two.png", "audio.wav", "opl.log", "fmdrv.log"}) {
      auto bytes = ReadFileBytes(capture + "/" + file);
      // Two empty files would compare as equal, so emptiness is ruled out separately.
      EXPECT_FALSE(bytes.empty()) << file;
      // The first run fills the list, the second compares with it. Comparing inside EXPECT_TRUE
      // makes a failure print the file's name and not the bytes of both captures.
      if (run_number == 0)
        first.push_back(bytes);
      else
        EXPECT_TRUE(bytes == first[size_t(index)]) << file << " differs between runs";
      ++index;
    }
  }
}

TEST_F(ShellStartupTest, WithoutAnArgumentTheLoadDialogChoosesTheSong) {
  WriteSong("GOOD.CMF");
  // Its header promises more bytes than it has: loading it is an error.
  std::vector<unsigned char> bytes(song_.begin(), song_.begin() + 0x30);
  // Listed after GOOD.CMF, which makes it entry 1 in the dialog and GOOD.CMF entry 0. Another song
  // in this folder could shift those positions.
  WriteFileBytes(directory_ + "/SHORT.CMF", bytes);
  // Leaving the dialog without a song, by Abbruch, by loading with nothing chosen or by closing
  // the window, ends with code 0 and prints nothing, not even the exit lines. Those belong to a
  // run that reached the editor.
  struct Case {
    std::string script;
    std::string output;
    int exit_code;
  } cases[] = {
      {PressOnEntry(0) + "release\n" + kClickLower, kExitLines, 0},  // GOOD.CMF: the editor, then Exit
      {PressOnEntry(1) + "release\n" + kClickLower, "Runtime error 100 at 1000:0310.\n", 100},  // SHORT.CMF
      {PressOnEntry(0) + "release\n" + kClickCancel, "", 0},                                    // Abbruch
      {kClickLower, "", 0},                    // " load " with nothing chosen
      {PressOnEntry(0) + "release\n", "", 0},  // the window closed in the dialog
  };
  for (const auto& c : cases) {
    ProgramRun run = RunKlangformer({}, directory_, {}, c.script);
    EXPECT_EQ(run.output, c.output) << c.script;
    EXPECT_EQ(run.exit_code, c.exit_code) << c.script << run.errors;
  }
  // No songs at all: nothing to choose.
  std::string empty = directory_ + "/empty";
  std::filesystem::create_directory(empty);
  ProgramRun run = RunKlangformer({}, empty, {}, PressOnEntry(0) + "release\n" + kClickLower);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.exit_code, 0) << run.errors;
}

}  // namespace
