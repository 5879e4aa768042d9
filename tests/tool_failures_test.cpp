// Both command-line tools against what a new user may give them: outputs
// that cannot be written, and inputs that are not songs or SBI files. Each
// case must fail with one line naming the file and the reason, a non-zero
// exit, and the folder exactly as it was (no partial or temporary file).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "tests/cmf_fixture.h"
#include "tests/run_binary.h"
#include "tests/song_corpus.h"
#include "tools/common/safe_output.h"

namespace {

namespace fs = std::filesystem;

using Snapshot = std::map<std::string, std::vector<unsigned char>>;

Snapshot TakeSnapshot(const std::string& directory) {
  Snapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    const std::string name = fs::relative(entry.path(), directory).string();
    files[name] = entry.is_regular_file() ? ReadFileBytes(entry.path().string()) : std::vector<unsigned char>{};
  }
  return files;
}

struct Case {
  const char* what;
  const char* tool;  // "render" or "bank"
  std::vector<std::string> arguments;
  int exit_code;
  const char* says;
  int file_size_blocks = 0;  // ulimit -f: a disk that is full after so many 512-byte blocks
  bool full_output = false;  // standard output on /dev/full
};

class ToolFailures : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    directory_ = MakeTemporaryDirectory();
    CmfFixture song;
    song.instruments = {NumberedInstrument(0), NumberedInstrument(1)};
    // A note that lasts a few seconds, so that a render has something to write.
    song.music = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x7F, 0x82, 0x2C, 0x90, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    Write("SONG.CMF", BuildCmf(song));
    CmfFixture big;  // its listing is far more than stdio's buffer
    for (int k = 0; k < 128; ++k) big.instruments.push_back(NumberedInstrument(k));
    Write("BIG.CMF", BuildCmf(big));
    auto short_song = BuildCmf(song);
    short_song.resize(0x28 + 20);
    Write("SHORT.CMF", short_song);
    auto many = BuildCmf(song);
    many[0x24] = 129;
    Write("MANY.CMF", many);
    auto past = BuildCmf(song);
    past[6] = 0xF0;  // instruments far behind the end
    Write("PAST.CMF", past);
    std::vector<uint8_t> sbi = {0x53, 0x42, 0x49, 0x1A};
    sbi.resize(52, 0x21);
    Write("GOOD.sbi", sbi);
    Write("SHORT.sbi", std::vector<uint8_t>(sbi.begin(), sbi.begin() + 40));
    sbi[0] = 'X';
    Write("NOSIG.sbi", sbi);
    Write("old.wav", {'O', 'L', 'D'});
    chmod((directory_ + "/old.wav").c_str(), 0444);
    Write("old.ibk", {'O', 'L', 'D'});
    fs::create_directory(directory_ + "/folder");
    Write("folder/inst002.sbi", {'O', 'L', 'D'});
    mkfifo((directory_ + "/pipe").c_str(), 0644);
  }
  void TearDown() override { fs::remove_all(directory_); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteFileBytes(directory_ + "/" + name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }
  ProgramRun Run(const Case& c) {
    const std::string binary = std::string(c.tool) == "render" ? KLANGFORMER_RENDER : KLANGFORMER_BANK;
    if (!c.file_size_blocks && !c.full_output) return RunBinary(binary, c.arguments, directory_, {});
    const std::string limit = c.file_size_blocks ? "ulimit -f " + std::to_string(c.file_size_blocks) + " && " : "";
    std::vector<std::string> shell = {"-c", limit + "exec \"$0\" \"$@\"" + (c.full_output ? " >/dev/full" : ""),
                                      binary};
    shell.insert(shell.end(), c.arguments.begin(), c.arguments.end());
    return RunBinary("/bin/sh", shell, directory_, {});
  }
  std::string directory_;
};

TEST_P(ToolFailures, FailsWithTheFileAndTheReasonAndChangesNothing) {
  const Case& c = GetParam();
  const Snapshot before = TakeSnapshot(directory_);
  const ProgramRun run = Run(c);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.errors;
  // One line; a usage error adds the usage text behind it.
  const std::string first_line = run.errors.substr(0, run.errors.find('\n'));
  EXPECT_NE(first_line.find(c.says), std::string::npos) << "expected \"" << c.says << "\" in: " << run.errors;
  if (c.exit_code == 1) {
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  }
  const Snapshot after = TakeSnapshot(directory_);
  EXPECT_EQ(after.size(), before.size()) << "a file was left behind or removed";
  EXPECT_TRUE(after == before) << "a file was changed";
}

// clang-format off
const Case kWriteFailures[] = {
    {"missing folder", "render", {"SONG.CMF", "nofolder/out.wav"}, 1, "nofolder/out.wav: No such file or directory"},
    {"read-only target", "render", {"SONG.CMF", "old.wav"}, 1, "old.wav: Permission denied"},
    {"output is the input", "render", {"SONG.CMF", "./SONG.CMF"}, 1, "./SONG.CMF: is also an input"},
    {"output is an SBI input", "render", {"SONG.CMF", "GOOD.sbi", "--with", "1=GOOD.sbi"}, 1, "GOOD.sbi: is also an input"},
    {"full disk", "render", {"SONG.CMF", "big.wav"}, 1, "big.wav: File too large", 8},
    {"log in a missing folder", "render", {"SONG.CMF", "a.wav", "--opl-log", "nofolder/x.log"}, 1,
     "nofolder/x.log: No such file or directory"},
    {"log is the input", "render", {"SONG.CMF", "a.wav", "--opl-log", "SONG.CMF"}, 1, "SONG.CMF: is also an input"},
    {"log on a read-only file", "render", {"SONG.CMF", "a.wav", "--opl-log", "old.wav"}, 1, "old.wav: Permission denied"},
    {"log on a full disk", "render", {"SONG.CMF", "a.wav", "--seconds", "0.005", "--opl-log", "x.log"}, 1,
     "x.log: File too large", 2},
    {"bank exists", "bank", {"export", "SONG.CMF", "old.ibk"}, 1, "old.ibk: exists (--force replaces it)"},
    {"bank read-only", "bank", {"export", "SONG.CMF", "old.wav", "--force"}, 1, "old.wav: Permission denied"},
    {"bank missing folder", "bank", {"export", "SONG.CMF", "nofolder/b.ibk"}, 1, "nofolder/b.ibk: No such file or directory"},
    {"bank full disk", "bank", {"export", "SONG.CMF", "b.ibk"}, 1, "b.ibk: File too large", 4},
    {"bank is the input", "bank", {"export", "SONG.CMF", "SONG.CMF", "--force"}, 1, "SONG.CMF: is also an input"},
    {"bank onto a folder", "bank", {"export", "SONG.CMF", "folder", "--force"}, 1, "folder: Is a directory"},
    {"extract over an SBI", "bank", {"extract", "SONG.CMF", "folder"}, 1, "folder/inst002.sbi: exists"},
    {"import onto the song", "bank", {"import", "SONG.CMF", "1", "GOOD.sbi", "-o", "./SONG.CMF"}, 1,
     "./SONG.CMF: is the song itself (--in-place replaces it)"},
    {"import over a file", "bank", {"import", "SONG.CMF", "1", "GOOD.sbi", "-o", "old.ibk"}, 1, "old.ibk: exists"},
    {"import in place, read-only", "bank", {"import", "old.wav", "1", "GOOD.sbi", "--in-place"}, 1,
     "old.wav: Permission denied"},
    {"import to a missing folder", "bank", {"import", "SONG.CMF", "1", "GOOD.sbi", "-o", "no/OUT.CMF"}, 1,
     "no/OUT.CMF: No such file or directory"},
    {"log is the WAV by another name", "render", {"SONG.CMF", "x.wav", "--opl-log", "./x.wav"}, 1,
     "./x.wav: is also the WAV output"},
    {"log is the existing WAV by another name", "render", {"SONG.CMF", "old.ibk", "--opl-log", "folder/../old.ibk"}, 1,
     "folder/../old.ibk: is also the WAV output"},
    {"a long listing on a full disk", "bank", {"list", "BIG.CMF"}, 1, "standard output: No space left on device", 0, true},
    {"a long JSON listing on a full disk", "bank", {"list", "BIG.CMF", "--json"}, 1,
     "standard output: No space left on device", 0, true},
    {"a short listing on a full disk", "bank", {"list", "SONG.CMF"}, 1, "standard output: No space left on device", 0, true},
    {"help on a full disk", "render", {"--help"}, 1, "standard output: No space left on device", 0, true},
    {"the version on a full disk", "bank", {"--version"}, 1, "standard output: No space left on device", 0, true},
};

const Case kHostileInputs[] = {
    {"a folder as the song", "render", {"folder", "o.wav"}, 1, "folder: Is a directory"},
    {"a pipe as the song", "render", {"pipe", "o.wav"}, 1, "pipe: not a regular file"},
    {"a missing song", "render", {"NONE.CMF", "o.wav"}, 1, "NONE.CMF: No such file or directory"},
    {"shorter than its header says", "render", {"SHORT.CMF", "o.wav"}, 1, "SHORT.CMF: file of 60 bytes ends before its music block"},
    {"129 instruments", "render", {"MANY.CMF", "o.wav"}, 1, "129 instruments, more than the driver takes (128)"},
    {"instruments past the end", "render", {"PAST.CMF", "o.wav"}, 1, "PAST.CMF: instrument block"},
    {"a short SBI", "render", {"SONG.CMF", "o.wav", "--with", "1=SHORT.sbi"}, 1, "SHORT.sbi: file of 40 bytes is shorter than an SBI"},
    {"no SBI signature", "render", {"SONG.CMF", "o.wav", "--with", "2=NOSIG.sbi"}, 1, "NOSIG.sbi: no SBI signature"},
    {"an SBI pipe", "render", {"SONG.CMF", "o.wav", "--with", "2=pipe"}, 1, "pipe: not a regular file"},
    {"--with beyond the song", "render", {"SONG.CMF", "o.wav", "--with", "3=GOOD.sbi"}, 1, "SONG.CMF has 2 instruments"},
    {"--instrument beyond the song", "render", {"SONG.CMF", "o.wav", "--instrument", "3", "--note", "60"}, 1,
     "SONG.CMF has 2 instruments"},
    {"--seconds nan", "render", {"SONG.CMF", "o.wav", "--seconds", "nan"}, 2, "--seconds: not a number"},
    {"--seconds inf", "render", {"SONG.CMF", "o.wav", "--seconds", "inf"}, 2, "--seconds: not a number"},
    {"--seconds abc", "render", {"SONG.CMF", "o.wav", "--seconds", "abc"}, 2, "--seconds: not a number"},
    {"--seconds -1", "render", {"SONG.CMF", "o.wav", "--seconds", "-1"}, 2, "--seconds: not a number"},
    {"--seconds in hexadecimal", "render", {"SONG.CMF", "o.wav", "--seconds", "0x10"}, 2, "--seconds: not a number"},
    {"--seconds as a hexadecimal float", "render", {"SONG.CMF", "o.wav", "--seconds", "0x1p4"}, 2, "--seconds: not a number"},
    {"--seconds with an exponent", "render", {"SONG.CMF", "o.wav", "--seconds", "1e-5"}, 2, "--seconds: not a number"},
    {"--seconds with two points", "render", {"SONG.CMF", "o.wav", "--seconds", "1.2.3"}, 2, "--seconds: not a number"},
    {"--seconds shorter than a sample", "render", {"SONG.CMF", "o.wav", "--seconds", "0.00001"}, 2,
     "--seconds: shorter than one sample at 48000 samples per second"},
    {"--seconds shorter than a sample at 8000", "render", {"SONG.CMF", "o.wav", "--rate", "8000", "--seconds", "0.0001"},
     2, "--seconds: shorter than one sample at 8000"},
    {"--rate 48000x", "render", {"SONG.CMF", "o.wav", "--rate", "48000x"}, 2, "--rate: not a whole number"},
    {"--rate 1e9", "render", {"SONG.CMF", "o.wav", "--rate", "1000000000"}, 2, "--rate: not a whole number"},
    {"--note 128", "render", {"SONG.CMF", "o.wav", "--instrument", "1", "--note", "128"}, 2, "--note: not a whole number"},
    {"--with 0", "render", {"SONG.CMF", "o.wav", "--with", "0=GOOD.sbi"}, 2, "--with: not N=FILE.sbi"},
    {"--instrument alone", "render", {"SONG.CMF", "o.wav", "--instrument", "1"}, 2, "--instrument and --note go together"},
    {"list a folder", "bank", {"list", "folder"}, 1, "folder: Is a directory"},
    {"list a pipe", "bank", {"list", "pipe"}, 1, "pipe: not a regular file"},
    {"list a short song", "bank", {"list", "SHORT.CMF"}, 1, "ends before its music block"},
    {"extract 129 instruments", "bank", {"extract", "MANY.CMF", "out"}, 1, "more than the driver takes (128)"},
    {"export past the end", "bank", {"export", "PAST.CMF", "b.ibk"}, 1, "PAST.CMF: instrument block"},
    {"import a short SBI", "bank", {"import", "SONG.CMF", "1", "SHORT.sbi", "-o", "OUT.CMF"}, 1, "shorter than an SBI"},
    {"import no signature", "bank", {"import", "SONG.CMF", "1", "NOSIG.sbi", "-o", "OUT.CMF"}, 1, "no SBI signature"},
    {"import a pipe", "bank", {"import", "SONG.CMF", "1", "pipe", "-o", "OUT.CMF"}, 1, "pipe: not a regular file"},
    {"import number abc", "bank", {"import", "SONG.CMF", "abc", "GOOD.sbi", "-o", "OUT.CMF"}, 2, "not a whole number"},
    {"import number 0", "bank", {"import", "SONG.CMF", "0", "GOOD.sbi", "-o", "OUT.CMF"}, 2, "not a whole number"},
    {"import beyond the song", "bank", {"import", "SONG.CMF", "3", "GOOD.sbi", "-o", "OUT.CMF"}, 1, "no instrument 3"},
    {"import without a target", "bank", {"import", "SONG.CMF", "1", "GOOD.sbi"}, 2, "either -o OUT.cmf or --in-place"},
    {"an unknown option", "render", {"--frob"}, 2, "unknown option --frob"},
    {"an unknown option after the files", "render", {"SONG.CMF", "o.wav", "--frob", "1"}, 2, "unknown option --frob"},
    {"an option without its value", "render", {"SONG.CMF", "o.wav", "--rate"}, 2, "--rate needs a value"},
    {"an unknown option for the bank", "bank", {"--frob"}, 2, "unknown option --frob"},
    {"an unknown command", "bank", {"frob"}, 2, "unknown command frob"},
};
// clang-format on

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Writes, ToolFailures, ::testing::ValuesIn(kWriteFailures), CaseName);
INSTANTIATE_TEST_SUITE_P(HostileInputs, ToolFailures, ::testing::ValuesIn(kHostileInputs), CaseName);

// A signal while outputs are pending (an extract of 128 instruments holds
// 128): every temporary file goes, those already renamed stay, and the tool
// still ends by that signal.
TEST(ToolFailuresSignals, EveryPendingTemporaryFileIsRemoved) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const std::string directory = MakeTemporaryDirectory();
    EXPECT_EXIT(
        {
          for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(s, SIG_DFL);
          std::vector<std::unique_ptr<tools::SafeOutput>> outputs;
          for (int i = 0; i < 150; ++i) {
            outputs.push_back(std::make_unique<tools::SafeOutput>());
            if (!outputs.back()->Open(directory + "/inst" + std::to_string(i) + ".sbi", {}).empty()) std::_Exit(3);
          }
          for (int i = 0; i < 150; i += 10) outputs[size_t(i)]->Commit();
          for (int i = 1; i < 150; i += 10) outputs[size_t(i)]->Discard();
          raise(signal_number);
          std::_Exit(4);
        },
        ::testing::KilledBySignal(signal_number), "");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(directory)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left.size(), 15u) << strsignal(signal_number) << ": " << (left.empty() ? "" : left.back());
    for (const std::string& name : left) EXPECT_NE(name[0], '.') << strsignal(signal_number) << ": " << name;
    fs::remove_all(directory);
  }
}

// The damaged files that other players keep as crash inputs.
TEST(ToolFailuresCorpus, HostileCorpusSongsAreRefusedByBothTools) {
  const fs::path hostile = fs::path(KLANGFORMER_CORPUS_DIR) / "hostile";
  if (!fs::exists(hostile)) GTEST_SKIP() << kNoCorpus;
  const std::string directory = MakeTemporaryDirectory();
  for (const auto& entry : fs::directory_iterator(hostile)) {
    const std::string song = entry.path().string();
    const ProgramRun render = RunBinary(KLANGFORMER_RENDER, {song, "o.wav", "--seconds", "5"}, directory, {});
    EXPECT_EQ(render.exit_code, 1) << song << ": " << render.errors;
    EXPECT_NE(render.errors.find(song + ": "), std::string::npos) << render.errors;
    const ProgramRun list = RunBinary(KLANGFORMER_BANK, {"list", song}, directory, {});
    EXPECT_EQ(list.exit_code, 1) << song << ": " << list.errors;
    EXPECT_TRUE(fs::is_empty(directory)) << song << " left a file";
  }
  fs::remove_all(directory);
}

}  // namespace
