// The Save and Load commands on a loaded song: the bytes of the saved SBI
// files, replacing a file safely (failures leave the old one and no
// temporary file), and Load going to the new song's first instrument.
#include "editor/load_save_commands.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/parameter_display.h"
#include "platform/graphics/screen.h"
#include "platform/mouse/mouse_driver.h"
#include "song/instrument_record.h"
#include "song/sbi_file.h"
#include "song/song_buffer.h"
#include "tests/cmf_fixture.h"
#include "tests/headless_session.h"
#include "tests/machine_fixture.h"

namespace {

// p moved on by count bytes.
HugePointer Advanced(HugePointer p, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) StepForward(p);
  return p;
}

class EditorLoadSave : public HeadlessSession {
 protected:
  void SetUp() override {
    HeadlessSession::SetUp();
    CmfFixture a;
    a.instruments = {NumberedInstrument(0), NumberedInstrument(1), NumberedInstrument(2)};
    WriteSong("A.CMF", a);
    work_record[50] = 0x44;  // never assigned: carried into every file
    work_record[51] = 0x55;
  }

  // A fresh machine on the script, with the editor at the third
  // instrument of song A.
  static void Session(const std::string& script) {
    UseScript(script);
    song_buffer_allocated = false;
    audition_stream_ptr = LoadSong("A.CMF");
    MoveToInstrument(2, Advanced(instrument_block_ptr, 32));
    test_enabled = kTestOn;
    last_note = 60;
  }

  static void WriteSong(const std::string& name, const CmfFixture& song) {
    std::vector<uint8_t> bytes = BuildCmf(song);
    WriteFileBytes(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }
  static std::vector<uint8_t> FileBytes(const std::string& name) {
    std::vector<unsigned char> bytes = ReadFileBytes(name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  static std::set<std::string> DirectoryNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
  }
  // The editor screen with the instrument, as the commands leave it.
  static bool ShowsTheEditorScreen() {
    gfx::Screen shown = gfx::Pixels();
    DrawEditorScreen();
    ShowInstrument(true);
    return gfx::Pixels() == shown;
  }

  static void RunSave() {
    SaveCommand("*.sbi");
    EXPECT_EQ(mouse::VisibilityLevel(), 0) << "pointer shown on return";
  }
  static void RunLoad() {
    LoadCommand();
    EXPECT_EQ(mouse::VisibilityLevel(), 0) << "pointer shown on return";
  }
  static void Save(const std::string& script) {
    Session(script);
    RunSave();
  }
};

// The instrument being edited, as the file must end.
std::vector<uint8_t> InstrumentTail() { return std::vector<uint8_t>(work_record.begin() + 36, work_record.end()); }

TEST_F(EditorLoadSave, SavingUnderATypedNameWritesTheSbiImage) {
  Session("type abc\nwait 20\n" + kClickLower);
  // An edit of the carrier's attack, as a slider click makes it.
  SetInstrumentByte(kCarrierAttackDecay, 0x3C);
  RunSave();
  std::vector<uint8_t> expected = {0x53, 0x42, 0x49, 0x1A, 0x07, 'a', 'b', 'c',
                                   '.',  's',  'b',  'i',  0x00, 'K', 'e', 'l'};
  expected.resize(36, 0);
  std::vector<uint8_t> tail = InstrumentTail();
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(FileBytes("abc.sbi"), expected);
  EXPECT_EQ(expected[36 + kCarrierAttackDecay], 0x3C);
  EXPECT_EQ(expected[50], 0x44);
  EXPECT_EQ(DirectoryNames(), (std::set<std::string>{"A.CMF", "abc.sbi"})) << "no temporary file left";
  EXPECT_TRUE(ShowsTheEditorScreen());
  EXPECT_EQ(current_instrument, 2);
}

TEST_F(EditorLoadSave, LongNamesGiveWayToTheMakersMark) {
  struct Case {
    const char* typed;
    const char* name;  // the name field's first bytes, 4-16
    std::vector<uint8_t> field;
  } cases[] = {
      {"abcd", "abcd.sbi", {8, 'a', 'b', 'c', 'd', '.', 's', 'b', 'i', 'K', 'e', 'l', 0}},
      {"abcde", "abcde.sbi", {9, 'a', 'b', 'c', 'd', 'e', '.', 's', 'b', 'K', 'e', 'l', 0}},
      {"abcdefgh", "abcdefgh.sbi", {12, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'K', 'e', 'l', 0}},
  };
  for (const auto& c : cases) {
    Save(std::string("type ") + c.typed + "\nwait 20\n" + kClickLower);
    std::vector<uint8_t> bytes = FileBytes(c.name);
    ASSERT_EQ(bytes.size(), 52u) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 17), c.field) << c.name;
  }
}

TEST_F(EditorLoadSave, ReplacingAFileKeepsItsStoredName) {
  WriteHostFile("OLD.SBI", "old content");
  WriteHostFile("ABC.SBI", "other content");
  // Chosen from the list (ABC.SBI is entry 0, OLD.SBI entry 1) and confirmed.
  Save(PressOnEntry(1) + "release\n" + kClickLower + kClickOk);
  std::vector<uint8_t> bytes = FileBytes("OLD.SBI");
  ASSERT_EQ(bytes.size(), 52u);
  EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 12), "\x07OLD.SBI");
  // Typed in lower case: the one file is asked about and replaced.
  Save("type abc\nwait 20\n" + kClickLower + kClickOk);
  EXPECT_EQ(FileBytes("ABC.SBI").size(), 52u);
  EXPECT_EQ(DirectoryNames(), (std::set<std::string>{"A.CMF", "ABC.SBI", "OLD.SBI"}));
  // Declined: the file stays as it was.
  WriteHostFile("OLD.SBI", "old content");
  Save(PressOnEntry(1) + "release\n" + kClickLower + kClickCancel + kClickCancel);
  EXPECT_EQ(ReadHostFile("OLD.SBI"), "old content");
}

TEST_F(EditorLoadSave, OfTwinsTheFileListedIsTheFileReplaced) {
  WriteHostFile("ABC.SBI", "upper");
  WriteHostFile("abc.sbi", "lower");
  // One entry for the two: a press on the second row takes the last entry.
  Save(PressOnEntry(1) + "release\n" + kClickLower + kClickOk);
  std::vector<uint8_t> bytes = FileBytes("ABC.SBI");
  ASSERT_EQ(bytes.size(), 52u);
  EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 12),
            "\x07"
            "ABC.SBI");
  EXPECT_EQ(ReadHostFile("abc.sbi"), "lower");
}

// A headless host beside which another program changes the folder once,
// at a given moment of the session.
class FolderChangingHost : public host::HeadlessHost {
 public:
  FolderChangingHost(std::vector<host::ScriptStep> steps, uint64_t at_ms, std::function<void()> change)
      : HeadlessHost(std::move(steps)), at_ms_(at_ms), change_(std::move(change)) {}
  host::MouseState ReadMouse() override {
    if (change_ && milliseconds() >= at_ms_) std::exchange(change_, nullptr)();
    return HeadlessHost::ReadMouse();
  }

 private:
  uint64_t at_ms_;
  std::function<void()> change_;
};

TEST_F(EditorLoadSave, AnAliasPickedInTheDialogSavesToTheFileItWasShownFor) {
  // SOUNDT~1.SBI is picked and confirmed; before the confirmation another
  // program adds a name that takes its place in byte order, or also takes
  // the picked file away.
  struct Case {
    const char* what;
    bool picked_file_removed;
    std::set<std::string> names_after;
  } cases[] = {
      {"a name added", false, {"A.CMF", "soundtrack_a.sbi", "soundtrack_b.sbi"}},
      {"the file gone and a name added", true, {"A.CMF", "soundtrack_a.sbi", "SOUNDT~1.SBI"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("SOUNDT~1.SBI");
    WriteHostFile("soundtrack_b.sbi", "shown");
    std::filesystem::remove("soundtrack_a.sbi");
    std::vector<std::string> errors;
    auto steps = host::ParseScript(PressOnEntry(0) + "release\nwait 100\n" + kClickLower + kClickOk, errors);
    machine::Settings settings = test::BareMachine();
    settings.mouse_driver = true;
    machine::ResetMachine(std::make_unique<FolderChangingHost>(std::move(steps), 50,
                                                               [&c] {
                                                                 WriteHostFile("soundtrack_a.sbi", "not shown");
                                                                 if (c.picked_file_removed)
                                                                   std::filesystem::remove("soundtrack_b.sbi");
                                                               }),
                          settings);
    MouseReset();
    song_buffer_allocated = false;
    audition_stream_ptr = LoadSong("A.CMF");
    RunSave();
    EXPECT_EQ(DirectoryNames(), c.names_after);
    EXPECT_EQ(ReadHostFile("soundtrack_a.sbi"), "not shown");
    const char* saved = c.picked_file_removed ? "SOUNDT~1.SBI" : "soundtrack_b.sbi";
    std::vector<uint8_t> bytes = FileBytes(saved);
    ASSERT_EQ(bytes.size(), 52u);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 13), "\x0cSOUNDT~1");  // the name it was picked by
  }
}

TEST_F(EditorLoadSave, NothingIsSavedThroughALinkAndAReplacedFileKeepsItsBitsAndOwner) {
  std::filesystem::create_directory("elsewhere");
  // Planted where the temporary file goes, leading out of the folder.
  std::filesystem::create_symlink("elsewhere/stolen.sbi", "KLNGF000.$$$");
  WriteHostFile("OLD.SBI", "old");
  ::chmod("OLD.SBI", 0640);
  const bool root = ::geteuid() == 0;  // then the file can be another user's, whom it must stay with
  if (root) {
    ASSERT_EQ(::chown("OLD.SBI", 1000, 1000), 0);
  }
  Save("type abc\nwait 20\n" + kClickLower);
  Save(PressOnEntry(1) + "release\n" + kClickLower + kClickOk);  // OLD.SBI, after abc.sbi
  EXPECT_FALSE(std::filesystem::exists("elsewhere/stolen.sbi"));
  EXPECT_TRUE(std::filesystem::is_symlink("KLNGF000.$$$"));
  for (const char* name : {"abc.sbi", "OLD.SBI"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(name)) << name;
    EXPECT_EQ(FileBytes(name).size(), 52u) << name;
  }
  struct stat status;
  ASSERT_EQ(::stat("OLD.SBI", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  if (root) {
    EXPECT_EQ(std::make_pair(status.st_uid, status.st_gid), std::make_pair(uid_t(1000), gid_t(1000)));
  }
  EXPECT_EQ(DirectoryNames(), (std::set<std::string>{"A.CMF", "abc.sbi", "OLD.SBI", "KLNGF000.$$$", "elsewhere"}));
}

TEST_F(EditorLoadSave, NoChoiceSavesNothing) {
  // Abbruch; the lower button with nothing chosen; the bare extension of a
  // key pressed with nothing typed.
  for (const std::string& script : {kClickCancel, kClickLower, "key 13\nwait 20\n" + kClickLower}) {
    SCOPED_TRACE(script);
    Session(script);
    SbiRecord before = work_record;
    RunSave();
    EXPECT_EQ(DirectoryNames(), (std::set<std::string>{"A.CMF"}));
    EXPECT_TRUE(work_record == before);
    EXPECT_TRUE(ShowsTheEditorScreen());
  }
}

// A failed save ends the program with the run-time error report; these run
// it in a child process and look at what it left behind.
class EditorFailedSave : public EditorLoadSave {
 protected:
  void SetUp() override {
    EditorLoadSave::SetUp();
    // The child process must save in this test's own directory: forked
    // here, not started afresh.
    GTEST_FLAG_SET(death_test_style, "fast");
    report_path_ = std::filesystem::current_path().string() + ".report";
    WriteHostFile("OLD.SBI", "the old instrument");
  }
  void TearDown() override {
    std::filesystem::remove(report_path_);
    EditorLoadSave::TearDown();
  }
  // Saves over OLD.SBI, confirmed in the question, on a disk with the
  // fault that make_fault makes.
  void SaveOverOld(void (*make_fault)() = nullptr) {
    ASSERT_NE(std::freopen(report_path_.c_str(), "w", stdout), nullptr);
    Session(PressOnEntry(0) + "release\n" + kClickLower + kClickOk);
    if (make_fault) make_fault();
    RunSave();
  }
  void ExpectOldFileKept() {
    EXPECT_EQ(ReadHostFile("OLD.SBI"), "the old instrument");
    EXPECT_EQ(DirectoryNames(), (std::set<std::string>{"A.CMF", "OLD.SBI"})) << "the temporary file is gone";
  }
  std::string Report() const { return ReadHostFile(report_path_); }
  std::string report_path_;
};

TEST_F(EditorFailedSave, AReadOnlyFileIsNotReplaced) {
  MakeReadOnly("OLD.SBI");
  EXPECT_EXIT(SaveOverOld(), ::testing::ExitedWithCode(5), "");
  EXPECT_EQ(Report(), "Runtime error 5 at 1000:0410.\n");
  ExpectOldFileKept();
}

TEST_F(EditorFailedSave, AFullDiskLeavesTheOldFile) {
  // Room for none, some or all but the last of the 52 bytes.
  for (auto fault :
       {+[] { dos::LimitDiskSpace(0); }, +[] { dos::LimitDiskSpace(10); }, +[] { dos::LimitDiskSpace(51); }}) {
    EXPECT_EXIT(SaveOverOld(fault), ::testing::ExitedWithCode(101), "");
    EXPECT_EQ(Report(), "Runtime error 101 at 1000:0420.\n");
    ExpectOldFileKept();
  }
}

TEST_F(EditorFailedSave, AFailingCloseLeavesTheOldFile) {
  EXPECT_EXIT(SaveOverOld(+[] { dos::FailNextClose(dos::kGeneralFailure); }), ::testing::ExitedWithCode(31), "");
  EXPECT_EQ(Report(), "Runtime error 31 at 1000:0430.\n");
  ExpectOldFileKept();
}

TEST_F(EditorLoadSave, TheTemporaryFileIsMadeNewBesideTheTargetAndListedByNoMask) {
  std::string name;
  uint16_t handle = 0;
  ASSERT_EQ(CreateTemporaryFile("abc.sbi", name, handle), dos::kNoError);
  dos::CloseFile(handle);
  EXPECT_TRUE(dos::IsShortName(name)) << name;
  for (const char* mask : {"*.sbi", "*.cmf"}) EXPECT_FALSE(dos::MatchesMask(mask, name)) << name;
  EXPECT_EQ(ReadHostFile(name), "");
  // Names taken are passed over and left as they are: a file another
  // writer made, a link leading nowhere, a lower-case twin.
  std::filesystem::create_symlink("nowhere/x.sbi", "KLNGF001.$$$");
  WriteHostFile("klngf002.$$$", "another writer's");
  std::string next;
  ASSERT_EQ(CreateTemporaryFile("abc.sbi", next, handle), dos::kNoError);
  dos::CloseFile(handle);
  EXPECT_EQ(next, "KLNGF003.$$$");
  EXPECT_FALSE(std::filesystem::exists("nowhere")) << "nothing made through the link";
  EXPECT_EQ(ReadHostFile("klngf002.$$$"), "another writer's");
  std::filesystem::create_directory("sub");
  ASSERT_EQ(CreateTemporaryFile("sub\\abc.sbi", next, handle), dos::kNoError);
  dos::CloseFile(handle);
  EXPECT_EQ(next, "sub\\" + name);
}

// A thousand scratch files left by killed runs take every scratch name;
// one more is a running editor's, held. The save clears the others and
// goes through; where no scratch name can be had at all (each is a
// folder) it writes the file in place rather than give up.
TEST_F(EditorLoadSave, LeftoverScratchFilesNeverStopASave) {
  for (int n = 0; n < 1000; ++n) {
    char name[13];
    std::snprintf(name, sizeof name, "KLNGF%03d.$$$", n);
    WriteHostFile(name, "left by a killed run");
  }
  int running_editors = ::open("KLNGF005.$$$", O_RDONLY);
  ASSERT_EQ(::flock(running_editors, LOCK_EX), 0);
  Save("type abc\nwait 20\n" + kClickLower);
  EXPECT_EQ(FileBytes("abc.sbi").size(), 52u);
  EXPECT_EQ(DirectoryNames(), (std::set<std::string>{"A.CMF", "abc.sbi", "KLNGF005.$$$"}));
  EXPECT_EQ(ReadHostFile("KLNGF005.$$$"), "left by a killed run");
  ::close(running_editors);

  for (int n = 0; n < 1000; ++n) {
    char name[13];
    std::snprintf(name, sizeof name, "KLNGF%03d.$$$", n);
    std::filesystem::remove(name);
    std::filesystem::create_directory(name);
  }
  WriteHostFile("OLD.SBI", "old");
  Save(PressOnEntry(1) + "release\n" + kClickLower + kClickOk);  // OLD.SBI, after abc.sbi
  std::vector<uint8_t> bytes = FileBytes("OLD.SBI");
  ASSERT_EQ(bytes.size(), 52u);
  EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 12), "\x07OLD.SBI");
  EXPECT_EQ(DirectoryNames().size(), 1003u) << "the folders stay; nothing else is made";
}

class EditorLoadCommand : public EditorLoadSave {
 protected:
  void SetUp() override {
    EditorLoadSave::SetUp();
    b_.instrument_offset = 0x40;
    b_.ticks_per_second = 140;
    b_.instruments = {NumberedInstrument(10), NumberedInstrument(11)};
    WriteSong("B.CMF", b_);
  }
  CmfFixture b_;
};

TEST_F(EditorLoadCommand, ALoadedSongStartsAtItsFirstInstrument) {
  Session(PressOnEntry(1) + "release\n" + kClickLower);  // B.CMF, the second entry
  RunLoad();
  EXPECT_EQ(current_instrument, 0);
  EXPECT_EQ(instrument_number, 1);
  EXPECT_EQ(instrument_count, 2);
  EXPECT_EQ(instrument_block_ptr, Advanced(song_buffer_start, 0x40));
  EXPECT_EQ(current_instrument_ptr, instrument_block_ptr);
  for (int n = 0; n < 14; ++n) EXPECT_EQ(InstrumentByte(n), b_.instruments[0][size_t(n)]) << n;
  EXPECT_EQ(work_record[50], 0x44);
  EXPECT_EQ(work_record[51], 0x55);
  // The next audition goes behind B's loaded bytes, with B's clock rate.
  EXPECT_EQ(audition_stream_ptr, Advanced(song_buffer_start, 0x40 + 32));
  EXPECT_EQ(SongWord(song_buffer_start, kHeaderTicksPerSecond), 140);
  EXPECT_EQ(test_enabled, kTestOn);
  EXPECT_EQ(last_note, 60);
  EXPECT_TRUE(ShowsTheEditorScreen());
}

TEST_F(EditorLoadCommand, ACancelledLoadChangesNothing) {
  for (const std::string& script : {PressOnEntry(1) + "release\n" + kClickCancel, kClickLower}) {
    SCOPED_TRACE(script);
    Session(script);
    std::vector<uint8_t> buffer;
    for (uint32_t i = 0; i < 0x100; ++i) buffer.push_back(ReadAt(Advanced(song_buffer_start, i)));
    SbiRecord record = work_record;
    HugePointer stream = audition_stream_ptr, instrument = current_instrument_ptr;
    RunLoad();
    std::vector<uint8_t> after;
    for (uint32_t i = 0; i < 0x100; ++i) after.push_back(ReadAt(Advanced(song_buffer_start, i)));
    EXPECT_EQ(after, buffer);
    EXPECT_TRUE(work_record == record);
    EXPECT_EQ(audition_stream_ptr, stream);
    EXPECT_EQ(current_instrument_ptr, instrument);
    EXPECT_EQ(current_instrument, 2);
    EXPECT_EQ(instrument_number, 3);
    EXPECT_TRUE(ShowsTheEditorScreen());
  }
}

}  // namespace
