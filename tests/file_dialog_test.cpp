// The file selection dialog in whole sessions on the headless host: the
// typed name, the list and its press areas, the overwrite question, the
// DOS view of the directory, a closed window, and the screens.
#include "editor/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/graphics/screen.h"
#include "platform/mouse/mouse_driver.h"
#include "tests/headless_session.h"
#include "tests/png_support.h"
#include "tests/screen_probe.h"

namespace {
using enum gfx::Colour;

class EditorFileDialog : public HeadlessSession {
 protected:
  // Runs the dialog on the script; the pointer must be hidden again after.
  std::string Dialog(const std::string& mode, const std::string& script, const std::string& mask = "*.sbi") {
    UseScript(script);
    std::string name = FileDialog(mode, mask);
    EXPECT_EQ(mouse::VisibilityLevel(), -1) << "pointer not hidden on return\n" << script;
    return name;
  }
  std::string Save(const std::string& script) { return Dialog("1", script); }
  std::string Load(const std::string& script) { return Dialog("0", script, "*.cmf"); }
};

// Nothing in the name box: the pixels of its face are all black.
bool NameBoxIsBlank() { return CountColour(kLightRed, 512, 12, 627, 38) == 0; }

// Keys typed reach the dialog one per reading of the mouse, so each key
// step is followed by a wait that gives the dialog time to read them.
TEST_F(EditorFileDialog, TypedKeysMakeTheName) {
  struct Case {
    const char* keys;  // script lines before the click on " save "
    const char* name;
  } cases[] = {
      {"type abc\nwait 20\n", "abc.sbi"},
      {"type ab\nwait 20\nkey 0 83\nwait 20\n", "a.sbi"},           // Del
      {"type abS\nwait 20\n", "a.sbi"},                             // capital S deletes too
      {"type 123456789\nwait 20\n", "12345678.sbi"},                // a ninth character is ignored
      {"type aBZ\nwait 20\nkey 8 13 27 9\nwait 20\n", "a.sbi"},     // capitals, Backspace, Enter, Esc, Tab
      {"key 0 83\nwait 20\n", ".sbi"},                              // nothing to delete: the bare extension
      {"key 13\nwait 20\n", ".sbi"},                                // any key at all chooses the extension
      {"key 0 50\nwait 20\n", "2.sbi"},                             // a scan code that is a digit's code
      {"type a\nwait 20\nkey 0 72 0 80 0 59\nwait 20\n", "a.sbi"},  // arrows and F1 add nothing
      {"type x\nwait 20\nkey 0 83 0 83\nwait 20\ntype yz\nwait 20\n", "yz.sbi"},  // deleting past the start
      {"type ab\nwait 20\nkey 28\nwait 20\n", "ab.sbi"},                          // code 28 keeps the text
  };
  for (const auto& c : cases) EXPECT_EQ(Save(std::string(c.keys) + kClickLower), c.name) << c.keys;
}

TEST_F(EditorFileDialog, TheNameBoxFollowsTheTyping) {
  // Blank after code 28; redrawn by the next key.
  Save("type ab\nwait 20\nkey 28\nwait 20\n" + kClickLower);
  EXPECT_TRUE(NameBoxIsBlank());
  Save("type ab\nwait 20\nkey 28\nwait 20\nkey 13\nwait 20\n" + kClickLower);
  EXPECT_FALSE(NameBoxIsBlank());
  // The mask stands in the box of a save dialog with nothing chosen, and
  // nothing in a load dialog's.
  Save(kClickCancel);
  EXPECT_FALSE(NameBoxIsBlank());
  Load(kClickCancel);
  EXPECT_TRUE(NameBoxIsBlank());
}

TEST_F(EditorFileDialog, KeysAreReadOnlyInSaveModeAndWaitInTheBuffer) {
  MakeFiles({"SONG.CMF"});
  // The first dialog ends at the press; a press seen by one read only, so
  // that the second dialog does not meet the same press still held.
  UseScript("type abc\nwait 20\n" + kPressLower + "release\nwait 20\n" + kClickLower);
  EXPECT_EQ(FileDialog("0", "*.cmf"), "");
  // The next save dialog gets the keys typed during the load dialog.
  EXPECT_EQ(FileDialog("1", "*.sbi"), "abc.sbi");
}

TEST_F(EditorFileDialog, APressChoosesTheEntryUnderIt) {
  std::vector<std::string> names;
  for (int j = 0; j < 100; ++j) names.push_back(NumberedName(j, "CMF"));
  MakeFiles(names);
  struct Case {
    int x, y, entry;
  } cases[] = {
      {11, 11, 0},    {61, 20, 0},    {62, 20, 27},  // the separator belongs to the right column
      {116, 20, 27},  {117, 20, 54},                 //
      {30, 26, 0},    {30, 27, 1},    {30, 38, 1},
      {30, 39, 2},    {30, 338, 26},  {30, 339, 26},  // the last pixel row is still row 26
      {62, 339, 53},  {200, 100, 88},                 // 3 * 27 + 7
      {499, 339, 99},                                 // behind the last entry: the last entry
  };
  for (const auto& c : cases) {
    std::string press = "press " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nrelease\n";
    EXPECT_EQ(Load(press + kClickLower), NumberedName(c.entry, "CMF")) << c.x << "," << c.y;
  }
}

TEST_F(EditorFileDialog, FiveEntries) {
  MakeFiles({"A.CMF", "B.CMF", "C.CMF", "D.CMF", "E.CMF"});
  struct Case {
    int x, y;
    const char* name;
  } cases[] = {
      {30, 56, "D.CMF"},                        // row 3
      {30, 140, "E.CMF"},                       // row 10 of column 0
      {80, 20, "E.CMF"},                        // another column
      {450, 300, "E.CMF"}, {560, 25, "A.CMF"},  // the name box: outside the list, the first entry
      {560, 80, "A.CMF"},                       // where a save dialog has its typing help
      {300, 400, "A.CMF"},                      // below the dialog
      {0, 0, "A.CMF"},                          // the list well's own border
  };
  for (const auto& c : cases) {
    std::string press = "press " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nrelease\n";
    EXPECT_EQ(Load(press + kClickLower), c.name) << c.x << "," << c.y;
  }
  EXPECT_EQ(Load(kClickLower), "") << "nothing chosen: an empty name, as for Abbruch";
  EXPECT_EQ(Load("press 30 20\nrelease\n" + kClickCancel), "");
}

TEST_F(EditorFileDialog, TheTypedNameWinsUntilTheButtonIsHeldOnTheList) {
  MakeFiles({"OLD.SBI", "ZZZ.SBI"});
  // One reading of the press keeps the typed name, and empties the typed
  // text; the next readings of the same held press choose the entry.
  EXPECT_EQ(Save("type new\nwait 20\n" + PressOnEntry(0) + "release\n" + kClickLower), "new.sbi");
  EXPECT_EQ(Save("type new\nwait 20\n" + PressOnEntry(0) + "wait 3\nrelease\n" + kClickLower + "click 100 400\n"),
            "OLD.SBI");
  // Typing after a choice from the list wins again.
  EXPECT_EQ(Save(PressOnEntry(1) + "release\ntype two\nwait 20\n" + kClickLower), "two.sbi");
}

TEST_F(EditorFileDialog, AnEditorPressStillHeldChoosesTheFirstEntry) {
  MakeFiles({"FIRST.CMF", "SECOND.CMF"});
  // The editor's Load and Save buttons lie outside the list.
  for (const char* press : {"press 599 412\n", "press 599 376\n"})
    EXPECT_EQ(Load(std::string(press) + "wait 3\nrelease\n" + kClickLower), "FIRST.CMF") << press;
}

TEST_F(EditorFileDialog, TheOverwriteQuestionIsDecidedWhereTheButtonIsReleased) {
  MakeFiles({"OLD.SBI"});
  const std::string choose = PressOnEntry(0) + "release\n" + kClickLower;
  struct Case {
    std::string answer;
    const char* name;
  } cases[] = {
      {kClickOk, "OLD.SBI"},
      {"click 100 400\n", "OLD.SBI"},                          // anywhere but " Abbruch "
      {kPressCancel + kMoveToLower + "release\n", "OLD.SBI"},  // pressed on Abbruch, let go on ok
      {kClickCancel + kClickCancel, ""},                       // Abbruch restarts; then cancel
      {kPressLower + kMoveToCancel + "release\n" + kClickCancel, ""},
      {kClickCancel + "type new\nwait 20\n" + kClickLower, "new.sbi"},  // the restart is a new dialog
  };
  for (const auto& c : cases) EXPECT_EQ(Save(choose + c.answer), c.name) << c.answer;

  // The restarted dialog is the dialog as it first appears.
  Save(choose + kClickCancel + kClickCancel);
  gfx::Screen restarted = gfx::Pixels();
  Save(kClickCancel);
  EXPECT_TRUE(gfx::Pixels() == restarted);
}

TEST_F(EditorFileDialog, EveryFileTheSearchSeesIsAskedAbout) {
  MakeFiles({"ABC.SBI", "LOCKED.SBI"});
  MakeReadOnly("LOCKED.SBI");
  // Asked, so the restart cancels; a file nobody has is given back at once.
  EXPECT_EQ(Save("type abc\nwait 20\n" + kClickLower + kClickCancel + kClickCancel), "");
  EXPECT_EQ(Save("type locked\nwait 20\n" + kClickLower + kClickCancel + kClickCancel), "");
  EXPECT_EQ(Save("type abcd\nwait 20\n" + kClickLower + kClickCancel + kClickCancel), "abcd.sbi");
  EXPECT_EQ(Save("type abc\nwait 20\n" + kClickLower + kClickOk), "abc.sbi");
}

TEST_F(EditorFileDialog, ALoadDialogNeverAsks) {
  MakeFiles({"SONG.CMF"});
  // If it asked, the cancelling clicks behind would answer.
  EXPECT_EQ(Load(PressOnEntry(0) + "release\n" + kClickLower + kClickCancel + kClickCancel), "SONG.CMF");
}

TEST_F(EditorFileDialog, FileExistsIsTheDirectorySearchsView) {
  MakeFiles({"ABC.SBI", "lower.sbi", "LOCKED.SBI", "verylongname.sbi", ".hidden.sbi"});
  MakeReadOnly("LOCKED.SBI");
  std::filesystem::create_directory("DIR.SBI");
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {
      {"", false},
      {"ABC.SBI", true},
      {"abc.sbi", true},
      {"LOWER.SBI", true},
      {"locked.sbi", true},
      {"verylong.sbi", false},
      {".hidden.sbi", false},
      {"DIR.SBI", false},
      {"missing.sbi", false},
      {".sbi", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
}

TEST_F(EditorFileDialog, ListingsOfEmptyAndOfOverfullDirectories) {
  // No entries: a press in the list chooses nothing.
  EXPECT_EQ(Load("press 30 20\nrelease\n" + kClickLower), "");
  EXPECT_EQ(Save("press 30 20\nrelease\n" + kClickLower), "");
  EXPECT_EQ(Save("press 30 20\nrelease\ntype a\nwait 20\n" + kClickLower), "a.sbi");

  std::vector<std::string> names;
  for (int j = 0; j < 250; ++j) names.push_back(NumberedName(j, "CMF"));
  MakeFiles(names);
  // The first 242 are listed: the ninth column has 26 of them.
  EXPECT_EQ(Load("press 480 332\nrelease\n" + kClickLower), NumberedName(241, "CMF"));
  EXPECT_GT(CountColour(kLightRed, 450, 316, 500, 324), 0) << "entry 241 at row 25, selected";
  EXPECT_EQ(CountColour(kGreen, 450, 327, 499, 339) + CountColour(kLightRed, 450, 327, 499, 339), 0);
  EXPECT_EQ(Load(PressOnEntry(240) + "release\n" + kClickLower), NumberedName(240, "CMF"));
}

TEST_F(EditorFileDialog, TheListShowsWhatDosSees) {
  MakeFiles({"UPPER.CMF", "lower.cmf", "MiXed.Cmf", "verylongname.cmf", ".hidden.cmf", "NOTE.TXT", "A.CMFX"});
  std::filesystem::create_directory("SUB.CMF");
  MakeReadOnly("UPPER.CMF");
  // In the search's order, as stored or through an alias; the dot file,
  // the other extension and the directory are not listed.
  const char* expected[] = {"A~1.CMF", "lower.cmf", "MiXed.Cmf", "UPPER.CMF", "VERYLO~1.CMF", "VERYLO~1.CMF"};
  for (int j = 0; j < 6; ++j) EXPECT_EQ(Load(PressOnEntry(j) + "release\n" + kClickLower), expected[j]) << j;
}

TEST_F(EditorFileDialog, ClosingTheWindowCancels) {
  MakeFiles({"OLD.SBI"});
  const std::string choose = PressOnEntry(0) + "release\n" + kClickLower;
  // In the dialog, with a name typed or chosen.
  EXPECT_EQ(Save("type abc\nwait 20\nclose\n"), "");
  EXPECT_EQ(Save(PressOnEntry(0) + "release\n"), "");
  EXPECT_EQ(Load("close\n"), "");
  // During the question: waiting, and with the button held on " ok ".
  EXPECT_EQ(Save(choose), "");
  EXPECT_EQ(Save(choose + kPressLower), "");
  EXPECT_EQ(Save(choose + kPressLower + "wait 5\n"), "");
}

TEST_F(EditorFileDialog, Screens) {
  std::vector<std::string> names;
  for (int j = 0; j < 30; ++j) names.push_back(NumberedName(j));
  MakeFiles(names);
  Save("press 80 44\nrelease\n" + kClickCancel);
  EXPECT_TRUE(ScreenMatchesGolden("file_dialog_save"));
  // Accepted: nothing is drawn over the question.
  Save("press 80 44\nrelease\n" + kClickLower + "click 100 400\n");
  EXPECT_TRUE(ScreenMatchesGolden("file_dialog_question"));
}

}  // namespace
