// The machine's settings: every value a variable takes, and the refusal
// of the ones it does not, before anything of the machine starts.
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <map>
#include <string>

#include "tests/fifo_release.h"
#include "tests/run_binary.h"

namespace {

std::map<std::string, std::string> environment;

std::string Lookup(const char* name) {
  auto found = environment.find(name);
  return found == environment.end() ? "" : found->second;
}

struct SettingCase {
  const char* variable;
  const char* value;
  const char* refusal;  // nullptr: taken
};

TEST(MachineSettingsTest, EachVariableTakesItsValuesAndRefusesOthers) {
  const SettingCase kCases[] = {
      {"KLANGFORMER_HOST", "headless", nullptr},
      {"KLANGFORMER_HOST", "window", nullptr},
      {"KLANGFORMER_HOST", "vga", "KLANGFORMER_HOST takes 'headless' or 'window', not 'vga'"},
      {"KLANGFORMER_FMDRV", "none", nullptr},
      {"KLANGFORMER_FMDRV", "90h", nullptr},
      {"KLANGFORMER_FMDRV", "0x90", nullptr},
      {"KLANGFORMER_FMDRV", "144", nullptr},
      {"KLANGFORMER_FMDRV", "256", "KLANGFORMER_FMDRV takes 'none' or an interrupt number"},
      {"KLANGFORMER_FMDRV", "-1", "KLANGFORMER_FMDRV takes"},
      {"KLANGFORMER_FMDRV", "h", "KLANGFORMER_FMDRV takes"},
      {"KLANGFORMER_FMDRV", "0x", "KLANGFORMER_FMDRV takes"},
      {"KLANGFORMER_MOUSE", "none", nullptr},
      {"KLANGFORMER_MOUSE", "off", "KLANGFORMER_MOUSE takes 'none' or nothing, not 'off'"},
      {"KLANGFORMER_DOS_MEMORY", "0", nullptr},
      {"KLANGFORMER_DOS_MEMORY", "1234", nullptr},
      {"KLANGFORMER_DOS_MEMORY", "32768", nullptr},
      {"KLANGFORMER_DOS_MEMORY", "32769", "KLANGFORMER_DOS_MEMORY takes a number of paragraphs 0-32768, not '32769'"},
      {"KLANGFORMER_DOS_MEMORY", "abc", "not 'abc'"},
      {"KLANGFORMER_DOS_MEMORY", "-1", "not '-1'"},
      {"KLANGFORMER_DOS_MEMORY", "99999999", "not '99999999'"},
      {"KLANGFORMER_DOS_MEMORY", "12 ", "not '12 '"},
      {"KLANGFORMER_DOS_MEMORY", "99999999999999999999999", "KLANGFORMER_DOS_MEMORY takes"},
  };
  for (const SettingCase& c : kCases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    environment = {{c.variable, c.value}};
    machine::Settings settings;
    auto refusal = machine::ParseSettings(Lookup, settings);
    if (c.refusal == nullptr) {
      EXPECT_FALSE(refusal) << *refusal;
    } else {
      ASSERT_TRUE(refusal);
      EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
    }
  }
}

TEST(MachineSettingsTest, ValuesReachTheSettings) {
  environment = {};
  machine::Settings defaults;
  ASSERT_FALSE(machine::ParseSettings(Lookup, defaults));
  EXPECT_EQ(defaults.host, machine::Settings::HostKind::kWindow);
  EXPECT_EQ(defaults.fm_driver_interrupt, 0x80);
  EXPECT_TRUE(defaults.mouse_driver);
  EXPECT_EQ(defaults.dos_memory_paragraphs, machine::kAllConventionalParagraphs);

  environment = {{"KLANGFORMER_HOST", "headless"},      {"KLANGFORMER_FMDRV", "9Ah"},
                 {"KLANGFORMER_MOUSE", "none"},         {"KLANGFORMER_DOS_MEMORY", "1234"},
                 {"KLANGFORMER_CAPTURE", "/tmp/shots"}, {"KLANGFORMER_SCRIPT", "in.txt"}};
  machine::Settings set;
  ASSERT_FALSE(machine::ParseSettings(Lookup, set));
  EXPECT_EQ(set.host, machine::Settings::HostKind::kHeadless);
  EXPECT_EQ(set.fm_driver_interrupt, 0x9A);
  EXPECT_FALSE(set.mouse_driver);
  EXPECT_EQ(set.dos_memory_paragraphs, 1234u);
  EXPECT_EQ(set.capture_directory, "/tmp/shots");
  EXPECT_EQ(set.script_path, "in.txt");

  environment = {{"KLANGFORMER_FMDRV", "none"}};
  machine::Settings none;
  ASSERT_FALSE(machine::ParseSettings(Lookup, none));
  EXPECT_FALSE(none.fm_driver_interrupt);
}

// The real program refuses a bad setting with one line and code 64,
// before it shows or prints anything of its own.
TEST(MachineSettingsTest, TheProgramRefusesABadSettingBeforeItStarts) {
  const std::string directory = MakeTemporaryDirectory();
  for (const char* bad : {"abc", "-1", "99999999"}) {
    SCOPED_TRACE(bad);
    ProgramRun run = RunKlangformer({"SONG"}, directory, {{"KLANGFORMER_DOS_MEMORY", bad}});
    EXPECT_EQ(run.exit_code, 64);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, std::string("klangformer machine: KLANGFORMER_DOS_MEMORY takes a number of paragraphs "
                                      "0-32768, not '") +
                              bad + "'\n");
  }
}

// A script is a regular file: a named pipe (which would hang the start), a
// device (which never ends) and a folder are refused with one line, as a
// bad setting is.
TEST(MachineSettingsTest, AScriptThatIsNoRegularFileIsRefused) {
  const std::string directory = MakeTemporaryDirectory();
  FifoRelease fifo(directory + "/pipe");
  struct Case {
    std::string path;
    std::string kind;
  } cases[] = {{directory + "/pipe", "a named pipe"}, {"/dev/zero", "a device"}, {directory, "a folder"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ProgramRun run = RunKlangformer({"SONG"}, directory, {{"KLANGFORMER_SCRIPT", c.path}});
    EXPECT_EQ(run.exit_code, 64);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors,
              "klangformer machine: KLANGFORMER_SCRIPT takes a regular file, and " + c.path + " is " + c.kind + "\n");
  }
  EXPECT_FALSE(fifo.released()) << "the start waited on the pipe";
  ProgramRun missing = RunKlangformer({"SONG"}, directory, {{"KLANGFORMER_SCRIPT", directory + "/none"}});
  EXPECT_EQ(missing.exit_code, 64);
  EXPECT_EQ(missing.errors,
            "klangformer machine: cannot read the script " + directory + "/none: No such file or directory\n");
  std::filesystem::remove_all(directory);
}

// A capture folder that is not there yet is made, parents and all; only a
// folder that cannot be made is refused, before the machine starts.
TEST(MachineSettingsTest, AMissingCaptureFolderIsMadeAndOnlyOneThatCannotBeIsRefused) {
  const std::string directory = MakeTemporaryDirectory();
  const std::string capture = directory + "/new/shots";
  std::filesystem::copy_file(KLANGFORMER_DEMO_SONG, directory + "/DEMO.CMF");
  ProgramRun made = RunKlangformer({"DEMO.CMF"}, directory, {{"KLANGFORMER_CAPTURE", capture}}, "shot one\n");
  EXPECT_EQ(made.errors, "");
  EXPECT_TRUE(std::filesystem::exists(capture + "/one.png"));
  EXPECT_TRUE(std::filesystem::exists(capture + "/audio.wav"));

  WriteFileBytes(directory + "/plain", {1});
  for (const std::string& bad : {directory + "/plain", directory + "/plain/shots"}) {
    SCOPED_TRACE(bad);
    ProgramRun refused = RunKlangformer({"SONG"}, directory, {{"KLANGFORMER_CAPTURE", bad}}, "shot one\n");
    EXPECT_EQ(refused.exit_code, 64);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(
        refused.errors.rfind("klangformer machine: KLANGFORMER_CAPTURE: cannot create the folder " + bad + ": ", 0), 0u)
        << refused.errors;
    EXPECT_EQ(std::count(refused.errors.begin(), refused.errors.end(), '\n'), 1) << refused.errors;
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
