// What both command-line tools say about what they met: a song cut short,
// file names with escape sequences, names that are empty, one sound given
// twice, a read-only file system; and what they leave behind when they
// fail or are interrupted at the worst moment.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/bank_fixtures.h"
#include "tests/cmf_fixture.h"
#include "tests/run_binary.h"

namespace {

namespace fs = std::filesystem;

class ToolMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = MakeTemporaryDirectory();
    WriteSong("SONG.CMF", {0x00, 0x90, 0x3C, 0x7F, 0x10, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    WriteBytes("GOOD.sbi", SbiFile("good", SampleRecord(3)));
  }
  void TearDown() override { fs::remove_all(directory_); }
  std::string Path(const std::string& name) const { return directory_ + "/" + name; }
  void WriteBytes(const std::string& name, const FileBytes& bytes) {
    WriteFileBytes(Path(name), std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }
  void WriteSong(const std::string& name, const std::vector<uint8_t>& music) {
    CmfFixture f;
    f.instruments = {NumberedInstrument(0)};
    f.music = music;
    WriteBytes(name, BuildCmf(f));
  }
  ProgramRun Bank(const std::vector<std::string>& arguments) {
    return RunBinary(KLANGFORMER_BANK, arguments, directory_, {});
  }
  ProgramRun Render(const std::vector<std::string>& arguments) {
    return RunBinary(KLANGFORMER_RENDER, arguments, directory_, {});
  }
  // A tool run through the shell, for a limit or a namespace around it.
  ProgramRun Shell(const std::string& command, const std::vector<std::string>& arguments) {
    std::vector<std::string> shell = {"-c", command};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    return RunBinary("/bin/sh", shell, directory_, {});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string directory_;
};

TEST_F(ToolMessagesTest, AListingNamesALongPathWhole) {
  std::string path;
  for (char c : {'a', 'b', 'c'}) {
    path += std::string(100, c) + "/";
    fs::create_directory(Path(path));
  }
  path += "SONG.CMF";
  fs::copy_file(Path("SONG.CMF"), Path(path));
  ProgramRun run = Bank({"list", path});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.output.substr(0, run.output.find('\n')),
            path + ": 1 instrument, clock 96 ticks per second, instruments at offset 0028h, music at offset 0038h");
}

TEST_F(ToolMessagesTest, ASongCutBeforeItsEndIsWarnedAboutByRenderListAndExport) {
  struct Case {
    const char* what;
    std::vector<uint8_t> music;
    bool cut;
  } cases[] = {
      {"an end of track", {0x00, 0x90, 0x3C, 0x7F, 0x10, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}, false},
      {"an end of music (FCh)", {0x00, 0x90, 0x3C, 0x7F, 0x10, 0x80, 0x3C, 0x00, 0x00, 0xFC}, false},
      {"running status, then the end", {0x00, 0x90, 0x3C, 0x7F, 0x10, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}, false},
      {"cut after a note", {0x00, 0x90, 0x3C, 0x7F, 0x60}, true},
      {"cut inside a delta time", {0x00, 0x90, 0x3C, 0x7F, 0x81}, true},
      {"cut inside a note", {0x00, 0x90, 0x3C}, true},
      {"system exclusive running past the end", {0x00, 0xF0, 0x20, 0x01, 0x02}, true},
      // The bytes of an end of track inside a text event are text.
      {"an end of track inside a text event", {0x00, 0xFF, 0x01, 0x04, 0xFF, 0x2F, 0x00, 0x00}, true},
  };
  const std::string warning = "warning: CUT.CMF: the music runs to the end of the file";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSong("CUT.CMF", c.music);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"render", "CUT.CMF", "o.wav", "--rate", "8000", "--seconds", "3"},
          std::vector<std::string>{"list", "CUT.CMF"}, std::vector<std::string>{"list", "CUT.CMF", "--json"},
          std::vector<std::string>{"export", "CUT.CMF", "o.ibk", "--force"}}) {
      SCOPED_TRACE(arguments[0]);
      const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
      ProgramRun run = arguments[0] == "render" ? Render(rest) : Bank(arguments);
      EXPECT_EQ(run.exit_code, 0) << run.errors;
      EXPECT_EQ(run.errors.find(warning) != std::string::npos, c.cut) << run.errors;
    }
  }
  for (const std::string song : {"2.CMF", "SNDTRACK.CMF", "michaeld.cmf"}) {
    const std::string path = std::string(KLANGFORMER_CORPUS_DIR) + "/" + song;
    if (!fs::exists(path)) continue;
    ProgramRun run = Bank({"list", path});
    EXPECT_EQ(run.errors, "") << "a whole song of the corpus: " << song;
  }
}

TEST_F(ToolMessagesTest, FileNamesReachTheTerminalEscaped) {
  // An OSC title, BEL, the C1 CSI, a byte that is no UTF-8, and an accent.
  const std::string name =
      "\x1B]0;owned\x07\xC2\x9B"
      "31m\xFF"
      "caf\xC3\xA9.cmf";
  const std::string shown = "\\x1B]0;owned\\x07\\xC2\\x9B31m\\xFFcaf\xC3\xA9.cmf";
  fs::copy_file(Path("SONG.CMF"), Path(name));
  const ProgramRun runs[] = {
      Bank({"list", name}),
      Bank({"export", name, "o.ibk"}),
      Bank({"import", name, "1", "GOOD.sbi", "--in-place"}),
      Render({name, "o.wav", "--seconds", "0.1"}),
      Render({"missing" + name, "o2.wav"}),
      Bank({"list", "missing" + name}),
      Bank({"convert", "GOOD.sbi", name + ".sbi"}),
  };
  for (const ProgramRun& run : runs) {
    const std::string text = run.output + run.errors;
    SCOPED_TRACE(shown + " in: " + text.substr(0, 200));
    EXPECT_NE(text.find(shown), std::string::npos);
    for (const char* raw : {"\x1B", "\x07", "\xC2\x9B", "\xFF"}) EXPECT_EQ(text.find(raw), std::string::npos);
  }
}

TEST_F(ToolMessagesTest, MessagesSayWhatHappened) {
  std::vector<uint8_t> all_ff(2000, 0xFF);
  std::copy_n("CTMF", 4, all_ff.begin());
  WriteBytes("FF.CMF", all_ff);
  WriteBytes("ZEROS.BIN", {});
  fs::resize_file(Path("ZEROS.BIN"), 50'000'000);  // the editor opens it, as its loader allows
  WriteBytes("OTHER.sbi", SbiFile("other", SampleRecord(5)));
  struct Case {
    const char* what;
    bool render;
    std::vector<std::string> arguments;
    int exit_code;
    const char* says;
  };
  // clang-format off
  const Case cases[] = {
      {"convert to an empty name", false, {"convert", "SONG.CMF", ""}, 2, "the output file name is empty"},
      {"export to an empty name", false, {"export", "SONG.CMF", ""}, 1, "the output file name is empty"},
      {"import to an empty name", false, {"import", "SONG.CMF", "1", "GOOD.sbi", "-o", ""}, 2,
       "-o: the output file name is empty"},
      {"extract to an empty name", false, {"extract", "SONG.CMF", ""}, 2, "the folder name is empty"},
      {"render to an empty name", true, {"SONG.CMF", ""}, 1, "the output file name is empty"},
      {"a register log of an empty name", true, {"SONG.CMF", "o.wav", "--opl-log", ""}, 2,
       "--opl-log: the output file name is empty"},
      {"one instrument given twice", true, {"SONG.CMF", "o.wav", "--with", "1=GOOD.sbi", "--with", "1=OTHER.sbi"}, 0,
       "warning: --with 1=OTHER.sbi replaces --with 1=GOOD.sbi"},
      {"a song the driver could not play", false, {"list", "FF.CMF"}, 1,
       "FF.CMF: header word 24h (the instrument count) says 65535 instruments, more than the driver takes (128); refused by the tools' rule for songs"},
      {"a file larger than the tools read", false, {"list", "ZEROS.BIN"}, 1,
       "ZEROS.BIN: 50000000 bytes, more than the 16777216 bytes this tool reads"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run = c.render ? Render(c.arguments) : Bank(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
}

TEST_F(ToolMessagesTest, AFailedExtractRemovesTheFolderItMadeAndKeepsOneThatWasThere) {
  fs::create_directory(Path("there"));
  for (const char* folder : {"new", "there"}) {
    SCOPED_TRACE(folder);
    // No byte may be written: every SBI file fails as on a full disk. The
    // messages go through a pipe, which the limit does not hold back.
    ProgramRun run = Shell("{ ulimit -f 0 && \"$0\" \"$@\"; echo \"exit $?\"; } 2>&1 | cat",
                           {KLANGFORMER_BANK, "extract", "SONG.CMF", folder});
    EXPECT_EQ(run.output, std::string("klangformer-bank: ") + folder + "/inst001.sbi: File too large\nexit 1\n");
  }
  EXPECT_FALSE(fs::exists(Path("new")));
  EXPECT_TRUE(fs::is_directory(Path("there")));
  EXPECT_TRUE(fs::is_empty(Path("there")));
}

TEST_F(ToolMessagesTest, InPlaceOnAReadOnlyFileSystemSaysSo) {
  // A file system of its own, in a mount namespace of its own, made
  // read-only once the song is on it.
  fs::create_directory(Path("ro"));
  const std::string command =
      "mount -t tmpfs none ro && cp SONG.CMF ro/ && mount -o remount,ro ro && exec \"$0\" \"$@\"";
  const std::vector<std::string> probe = {"-rm", "/bin/sh", "-c", "mount -t tmpfs none ro && mount -o remount,ro ro"};
  if (!fs::exists("/usr/bin/unshare") || RunBinary("/usr/bin/unshare", probe, directory_, {}).exit_code != 0)
    GTEST_SKIP() << "no mount namespace with a file system of its own to be had";
  std::vector<std::string> arguments = {"-rm",    "/bin/sh",     "-c", command,    KLANGFORMER_BANK,
                                        "import", "ro/SONG.CMF", "1",  "GOOD.sbi", "--in-place"};
  ProgramRun run = RunBinary("/usr/bin/unshare", arguments, directory_, {});
  EXPECT_EQ(run.exit_code, 1) << run.errors;
  EXPECT_EQ(run.errors, "klangformer-bank: ro/SONG.CMF: Read-only file system\n");
}

TEST_F(ToolMessagesTest, AnInterruptRightAfterATemporaryFileIsMadeLeavesNothing) {
  const std::map<std::string, std::string> interrupted = {{"LD_PRELOAD", KLANGFORMER_SIGNAL_AFTER_MKSTEMP},
                                                          {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
  const auto before = Names();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"import", "SONG.CMF", "1", "GOOD.sbi", "--in-place"},
        std::vector<std::string>{"export", "SONG.CMF", "SONG.IBK"}}) {
    SCOPED_TRACE(arguments[0]);
    ProgramRun run = RunBinary(KLANGFORMER_BANK, arguments, directory_, interrupted);
    EXPECT_EQ(run.exit_code, 128 + SIGTERM) << run.errors;
    EXPECT_EQ(Names(), before) << "the temporary file stays behind";
  }
}

}  // namespace
