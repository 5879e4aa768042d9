// The song under the editor: the mix of the two players and its bound,
// the names of kept songs, and whole runs of the program that play the
// song with their edits and keep the edited song however the run ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <adplug/cmf.h>
#include <adplug/fprovide.h>
#include <adplug/opl.h>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/song_controls.h"
#include "platform/machine/dos.h"
#include "platform/machine/memory.h"
#include "platform/player/kept_song_files.h"
#include "platform/player/song_mixer.h"
#include "platform/player/song_under_editor.h"
#include "song/song_buffer.h"
#include "tests/adplug_song.h"
#include "tests/cmf_fixture.h"
#include "tests/headless_session.h"
#include "tests/run_binary.h"

namespace {

// A source that gives one value for ever, or rests.
class ConstantSource : public host::AudioSource {
 public:
  ConstantSource(int16_t value, bool resting) : value_(value), resting_(resting) {}
  void Render(int16_t* samples, int frames) override { std::fill(samples, samples + frames, value_); }
  bool Resting() const override { return resting_; }
  void Pass(uint64_t) override {}

 private:
  int16_t value_;
  bool resting_;
};

TEST(MachineSongMixer, NeverClipsWithBothChipsAtFullLevel) {
  struct Case {
    int16_t program, song;
  };
  const Case cases[] = {{32767, 32767}, {-32768, -32768}, {32767, -32768}, {-32768, 32767}, {0, 32767}, {-32768, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.program) + " + " + std::to_string(c.song));
    ConstantSource program(c.program, false), song(c.song, false);
    player::SongMixer mixer(&program, song);
    std::vector<int16_t> out(4096);
    mixer.Render(out.data(), int(out.size()));
    // The exact weighted sum, sample by sample through the fade-in: what
    // 32-bit arithmetic that wrapped or a clamp would not give.
    int64_t weight = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      weight = std::min<int64_t>(player::kSongWeight, weight + player::kWeightStep);
      const int64_t exact = (int64_t(c.program) * (player::kFullWeight - weight) + int64_t(c.song) * weight) >> 15;
      ASSERT_GE(exact, -32768);
      ASSERT_LE(exact, 32767);
      ASSERT_EQ(out[i], exact) << "sample " << i;
    }
    EXPECT_EQ(mixer.song_weight(), player::kSongWeight);
  }
}

TEST(MachineSongMixer, WhileTheSongRestsTheProgramSoundsAsAlone) {
  ConstantSource program(12345, false), song(-999, true);
  player::SongMixer mixer(&program, song);
  std::vector<int16_t> out(512);
  mixer.Render(out.data(), int(out.size()));
  for (int16_t sample : out) ASSERT_EQ(sample, 12345);
  struct Rest {
    bool program, song, mixed;
  };
  for (const Rest& r : {Rest{true, true, true}, Rest{true, false, false}, Rest{false, true, false}}) {
    ConstantSource a(0, r.program), b(0, r.song);
    EXPECT_EQ(player::SongMixer(&a, b).Resting(), r.mixed) << r.program << " " << r.song;
  }
}

TEST(MachineKeptSong, NamesBesideTheSongAreFreeEightDotThreeNames) {
  struct Case {
    const char* song;
    int n;
    const char* name;
  };
  const Case cases[] = {{"DEMO.CMF", 1, "DEMO-1.CMF"},       {"DEMO.CMF", 2, "DEMO-2.CMF"},
                        {"MICHAELD.CMF", 1, "MICHAE-1.CMF"}, {"MICHAELD.CMF", 10, "MICHA-10.CMF"},
                        {"SOUNDT~1.CMF", 3, "SOUNDT-3.CMF"}, {"song.cmf", 1, "SONG-1.CMF"},
                        {"NODOT", 1, "NODOT-1.CMF"}};
  for (const Case& c : cases) EXPECT_EQ(player::BesideName(c.song, c.n), c.name) << c.song << " " << c.n;

  // A name taken in any case is taken: DOS holds one file per name.
  const std::string directory = MakeTemporaryDirectory();
  WriteFileBytes(directory + "/DEMO-1.CMF", {1});
  WriteFileBytes(directory + "/demo-2.cmf", {2});
  EXPECT_EQ(player::FirstFreeBesideName(directory, "DEMO.CMF"), "DEMO-3.CMF");
  // A name taken since the look is never replaced.
  const uint8_t bytes[] = {7, 8, 9};
  EXPECT_EQ(player::WriteNewFile(directory.c_str(), "DEMO-1.CMF", ".tmp", bytes, sizeof bytes), EEXIST);
  EXPECT_EQ(ReadFileBytes(directory + "/DEMO-1.CMF"), std::vector<unsigned char>{1});
  EXPECT_EQ(player::WriteNewFile(directory.c_str(), "DEMO-3.CMF", ".tmp", bytes, sizeof bytes), 0);
  EXPECT_EQ(ReadFileBytes(directory + "/DEMO-3.CMF"), (std::vector<unsigned char>{7, 8, 9}));
  EXPECT_FALSE(std::filesystem::exists(directory + "/.tmp"));
  std::filesystem::remove_all(directory);
}

TEST(MachineKeptSong, KeptNamesCarryTheLocalTimeWithoutTheLibrary) {
  for (time_t at : {time_t(0), time_t(951782400), time_t(1798207387), time_t(4102444799)}) {
    struct tm expected {};
    gmtime_r(&at, &expected);
    const player::CivilTime got = player::CivilTimeOf(at, 0);
    EXPECT_EQ(got.year, expected.tm_year + 1900) << at;
    EXPECT_EQ(got.month, expected.tm_mon + 1) << at;
    EXPECT_EQ(got.day, expected.tm_mday) << at;
    EXPECT_EQ(got.hour * 3600 + got.minute * 60 + got.second,
              expected.tm_hour * 3600 + expected.tm_min * 60 + expected.tm_sec)
        << at;
  }
  // 2026-12-25 14:03:07 in a zone an hour east of UTC.
  const player::CivilTime christmas = player::CivilTimeOf(time_t(1798203787), 3600);
  char name[64];
  ASSERT_TRUE(player::FormatKeptName(name, sizeof name, "DEMO", ".CMF", christmas, 0));
  EXPECT_STREQ(name, "DEMO-20261225-140307.CMF");
  ASSERT_TRUE(player::FormatKeptName(name, sizeof name, "DEMO", ".CMF", christmas, 2));
  EXPECT_STREQ(name, "DEMO-20261225-140307-2.CMF");
  EXPECT_FALSE(player::FormatKeptName(name, 10, "DEMO", ".CMF", christmas, 0)) << "too small a buffer";
}

// A click that edits instrument 1 (the carrier's Frequenz to 15), and
// one that edits it again (the modulator's Volumen to 0).
const std::string kEditInstrumentOne = "click 40 17\n";
const std::string kEditAgain = "click 94 323\n";
const std::string kSaveAsOne = kClickSave + "type 1\nwait 20\n" + kClickLower;
const std::string kExit = kClickExit;

class MachineSongUnderEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = MakeTemporaryDirectory();
    std::filesystem::copy_file(KLANGFORMER_DEMO_SONG, directory_ + "/DEMO.CMF");
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  ProgramRun Run(const std::string& script) {
    return RunKlangformer({"DEMO.CMF"}, directory_, {{"KLANGFORMER_CAPTURE", directory_ + "/cap"}}, script);
  }
  std::string Path(const std::string& name) const { return directory_ + "/" + name; }
  std::string KeptFolder() const { return directory_ + "/.data/klangformer/kept"; }
  std::vector<std::string> Kept() const {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(KeptFolder())) return names;
    for (const auto& entry : std::filesystem::directory_iterator(KeptFolder()))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // The song with instrument 1 as the SBI file holds it, made by the bank
  // tool's import (bytes 0-13 of the record, as the editor stores them).
  std::vector<unsigned char> Imported(const std::string& sbi) {
    const std::string output = ".imported-" + sbi + ".cmf";
    ProgramRun run = RunBinary(KLANGFORMER_BANK, {"import", "DEMO.CMF", "1", sbi, "-o", output}, directory_, {});
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    return ReadFileBytes(Path(output));
  }

  std::string directory_;
};

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

uint64_t SampleOf(const std::string& line) { return std::stoull(line.substr(0, line.find(' '))); }

// What the song under the editor plays is what the render tool makes of
// the song with the instrument the editor saved, write for write.
TEST_F(MachineSongUnderEditor, ItPlaysTheRenderOfTheSongWithTheSavedInstrument) {
  ProgramRun run = Run(kEditInstrumentOne + kSaveAsOne + "song play\nwait 4000\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  ASSERT_TRUE(std::filesystem::exists(Path("1.sbi")));
  ProgramRun render =
      RunBinary(KLANGFORMER_RENDER, {"DEMO.CMF", ".r.wav", "--with", "1=1.sbi", "--opl-log", ".r.log"}, directory_, {});
  ASSERT_EQ(render.exit_code, 0) << render.errors;
  std::vector<std::string> played = Lines(Path("cap/song.opl.log"));
  const std::vector<std::string> rendered = Lines(Path(".r.log"));
  ASSERT_GT(played.size(), 100u);
  EXPECT_EQ(played[1], "0 105 00") << "the log holds the chip's first write";
  // The span played: every write before the stop at the program's end.
  const uint64_t stopped = SampleOf(played.back());
  while (!played.empty() && played.back().front() != '#' && SampleOf(played.back()) >= stopped) played.pop_back();
  EXPECT_GT(stopped, 3 * 48000u) << "about four seconds played";
  ASSERT_LE(played.size(), rendered.size());
  for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], rendered[i]) << "line " << i + 1;
  EXPECT_GT(SampleOf(rendered[played.size()]), played.size() > 1 ? SampleOf(played.back()) - 1 : 0);
  // The program's own captures are its own: its driver never played the song.
  for (const std::string& line : Lines(Path("cap/fmdrv.log")))
    EXPECT_EQ(line.find("PlayMusic"), std::string::npos) << line;
}

// Once stopped, the song's notes ring out and its chip rests, however
// many voices have sounded: from then on the output is silence, exactly,
// as before it played.
TEST_F(MachineSongUnderEditor, ItsSoundRestsAfterItStops) {
  ProgramRun run = Run("song play\nwait 2000\nsong stop\nwait 2500\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::vector<unsigned char> wav = ReadFileBytes(Path("cap/audio.wav"));
  ASSERT_GT(wav.size(), 44u + 2 * 48000 * 4);
  const size_t samples = (wav.size() - 44) / 2;
  size_t sounding = 0;
  for (size_t i = samples - 48000; i < samples; ++i)
    if (wav[44 + 2 * i] != 0 || wav[45 + 2 * i] != 0) ++sounding;
  EXPECT_EQ(sounding, 0u) << "of the last second's samples";
  size_t played = 0;
  for (size_t i = 0; i < 2 * 48000; ++i)
    if (wav[44 + 2 * i] != 0 || wav[45 + 2 * i] != 0) ++played;
  EXPECT_GT(played, 48000u) << "the song sounded first";
}

// An edit while the song plays reaches the instrument's next note: the
// new carrier multiplier (15, register 20h + carrier) is written only
// after the click, and then soon.
TEST_F(MachineSongUnderEditor, AnEditWhileItPlaysSoundsFromTheNextNote) {
  ProgramRun run = Run("song play\nwait 1500\n" + kEditInstrumentOne + "wait 3000\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  uint64_t first_new = 0;
  for (const std::string& line : Lines(Path("cap/song.opl.log"))) {
    if (line.front() == '#') continue;
    std::istringstream in(line);
    uint64_t sample;
    std::string reg, value;
    in >> sample >> reg >> value;
    const int r = std::stoi(reg, nullptr, 16), v = std::stoi(value, nullptr, 16);
    const bool carrier_character = r >= 0x23 && r <= 0x35 && (r & 7) >= 3;
    if (carrier_character && (v & 0x0F) == 15 && first_new == 0) first_new = sample;
  }
  ASSERT_GT(first_new, 0u) << "the edit was heard";
  EXPECT_GE(first_new, 1500u * 48) << "not before the click";
  EXPECT_LT(first_new, 4500u * 48);
}

// Keep writes the song as it stands beside it, under a new name each
// time, and never without an edit.
TEST_F(MachineSongUnderEditor, KeepWritesTheEditedSongBesideItUnderANewName) {
  ProgramRun run = Run("song keep\n" + kEditInstrumentOne + kSaveAsOne + "song keep\nsong keep\n" + kEditAgain +
                       kClickSave + "type 2\nwait 20\n" + kClickLower + "song keep\n" + kExit);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(ReadFileBytes(Path("DEMO-1.CMF")), Imported("1.sbi"));
  EXPECT_EQ(ReadFileBytes(Path("DEMO-2.CMF")), ReadFileBytes(Path("DEMO-1.CMF"))) << "a keep on request always keeps";
  EXPECT_EQ(ReadFileBytes(Path("DEMO-3.CMF")), Imported("2.sbi"));
  EXPECT_FALSE(std::filesystem::exists(Path("DEMO-4.CMF")));
  EXPECT_TRUE(Kept().empty()) << "everything was kept already";
  EXPECT_EQ(run.errors, "");
  // The tool lists exactly the edited instrument as changed.
  ProgramRun kept = RunBinary(KLANGFORMER_BANK, {"list", "DEMO-3.CMF"}, directory_, {});
  ProgramRun imported = RunBinary(KLANGFORMER_BANK, {"list", ".imported-2.sbi.cmf"}, directory_, {});
  ASSERT_EQ(kept.exit_code, 0) << kept.errors;
  EXPECT_EQ(kept.output.substr(kept.output.find('\n')), imported.output.substr(imported.output.find('\n')));
}

// Nothing changed, nothing written: not beside the song, not in the kept
// folder, not a word.
TEST_F(MachineSongUnderEditor, AnUneditedSongIsNeverWritten) {
  ProgramRun run = Run("song keep\nsong play\nwait 200\nsong stop\n" + kExit);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(Path("DEMO-1.CMF")));
  EXPECT_TRUE(Kept().empty());
  EXPECT_EQ(run.errors, "");
}

// However the run ends, edits not yet kept are kept in the kept folder
// first, with one line on standard error; the program's own output and
// exit code stay as they are.
TEST_F(MachineSongUnderEditor, EveryWayOfEndingKeepsTheEditsFirst) {
  const std::string plain_exit = Run(kExit).output;
  std::filesystem::remove_all(Path("cap"));
  struct Case {
    const char* name;
    std::string script;
    int signal_number;  // 0: the script ends the run
    int exit_code;
    std::string output;  // empty: the plain exit's lines
  };
  const Case cases[] = {
      {"Exit", kEditInstrumentOne + kExit, 0, 0, ""},
      {"window closed", kEditInstrumentOne + "close\n", 0, 0, ""},
      {"another song loaded", kEditInstrumentOne + kClickLoad + PressOnEntry(0) + "release\n" + kClickLower + kExit, 0,
       0, ""},
      {"run-time error", kEditInstrumentOne + kClickSave + "type abc\nwait 20\n" + kClickLower + kClickOk, 0, 5,
       "Runtime error 5 at 1000:0410.\n"},
      {"SIGTERM", kEditInstrumentOne + "shot edited\nwait 1000000000\n", SIGTERM, 128 + SIGTERM, "-"},
      {"SIGHUP", kEditInstrumentOne + "shot edited\nwait 1000000000\n", SIGHUP, 128 + SIGHUP, "-"},
  };
  const std::regex kept_name("DEMO-[0-9]{8}-[0-9]{6}\\.CMF");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(KeptFolder());
    std::filesystem::remove_all(Path("ABC.SBI"));
    std::filesystem::copy_file(Path("DEMO.CMF"), Path("B.CMF"), std::filesystem::copy_options::overwrite_existing);
    // Saving onto a folder fails with access denied.
    std::filesystem::create_directory(Path("ABC.SBI"));
    std::filesystem::remove_all(Path("cap"));
    ProgramRun run = c.signal_number
                         ? RunKlangformerUntilSignal({"DEMO.CMF"}, directory_, {{"KLANGFORMER_CAPTURE", Path("cap")}},
                                                     c.script, c.signal_number, Path("cap/edited.png"))
                         : Run(c.script);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.errors;
    if (c.output != "-") {
      EXPECT_EQ(run.output, c.output.empty() ? plain_exit : c.output);
    }
    const std::vector<std::string> kept = Kept();
    ASSERT_EQ(kept.size(), 1u) << run.errors;
    EXPECT_TRUE(std::regex_match(kept[0], kept_name)) << kept[0];
    const std::vector<unsigned char> bytes = ReadFileBytes(KeptFolder() + "/" + kept[0]);
    EXPECT_EQ(bytes.size(), ReadFileBytes(Path("DEMO.CMF")).size());
    EXPECT_NE(bytes, ReadFileBytes(Path("DEMO.CMF"))) << "the edit is in it";
    EXPECT_EQ(bytes[0x28 + 1] & 0x0F, 15) << "instrument 1's carrier multiplier as edited";
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("kept as " + KeptFolder() + "/" + kept[0]), std::string::npos) << run.errors;
  }
}

// A kept folder that cannot be made gets one line, and the run ends as ever.
TEST_F(MachineSongUnderEditor, AKeptFolderThatCannotBeMadeIsSaidInOneLine) {
  WriteFileBytes(Path("notafolder"), {0});
  ProgramRun run =
      RunKlangformer({"DEMO.CMF"}, directory_, {{"XDG_DATA_HOME", Path("notafolder")}}, kEditInstrumentOne + kExit);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, Run(kExit).output);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find("could not be kept in " + Path("notafolder")), std::string::npos) << run.errors;
}

// AdPlug's CMF player reads a kept song as the original: the same notes.
class NoteOnRecorder : public Copl {
 public:
  void write(int reg, int val) override {
    if (reg >= 0xB0 && reg <= 0xB8 && (val & 0x20) && !(regs_[reg] & 0x20))
      notes.push_back(tick << 16 | ((val & 0x1F) << 8) | regs_[reg - 0x10]);
    regs_[reg & 0xFF] = uint8_t(val);
  }
  void init() override {}
  int64_t tick = 0;
  std::vector<int64_t> notes;

 private:
  uint8_t regs_[256] = {};
};

std::vector<int64_t> AdPlugNotes(const std::string& path) {
  std::vector<unsigned char> file = ReadFileBytes(path);
  const std::vector<uint8_t> fixed =
      fmdrv_test::WithNoteOffsAsZeroVelocity(std::vector<uint8_t>(file.begin(), file.end()));
  const std::string copy = path + ".adplug.cmf";
  WriteFileBytes(copy, std::vector<unsigned char>(fixed.begin(), fixed.end()));
  NoteOnRecorder opl;
  CcmfPlayer player(&opl);
  CProvider_Filesystem files;
  if (!player.load(copy, files)) return {};
  for (int updates = 0; updates < 200000 && player.update(); ++updates) ++opl.tick;
  return opl.notes;
}

TEST_F(MachineSongUnderEditor, AdPlugPlaysTheKeptSongWithTheOriginalsNotes) {
  ProgramRun run = Run(kEditInstrumentOne + kEditAgain + "song keep\n" + kExit);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::vector<int64_t> original = AdPlugNotes(Path("DEMO.CMF"));
  ASSERT_GT(original.size(), 10u);
  EXPECT_EQ(AdPlugNotes(Path("DEMO-1.CMF")), original);
}

// The title as the program's own reads and writes leave it: the song DOS
// read, "(edited)" while memory differs from the file, and a message that
// runs out by itself.
class MachineSongTitle : public HeadlessSession {};

TEST_F(MachineSongTitle, ItNamesTheSongMarksEditsAndShowsWhatWasWritten) {
  CmfFixture fixture;
  fixture.instruments = {NumberedInstrument(0), NumberedInstrument(1)};
  const std::vector<uint8_t> song = BuildCmf(fixture);
  WriteHostFile("Tune.cmf", std::string(song.begin(), song.end()));
  player::EnableSongUnderEditor(std::filesystem::current_path().string() + "/kept");
  host::SongControls* controls = host::CurrentSongControls();
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->Title(), "Klangformer");
  song_buffer_allocated = false;
  LoadSong("TUNE.CMF");
  controls->BetweenReads(1);
  EXPECT_EQ(controls->Title(), "Klangformer \u2014 Tune.cmf");
  EXPECT_EQ(player::SongName(), "TUNE.CMF") << "as DOS sees it";

  const uint32_t record = machine::LinearAddress(instrument_block_ptr.segment, instrument_block_ptr.offset);
  const uint8_t original = machine::ReadByte(record + 1);
  const uint64_t before = controls->title_version();
  machine::WriteByte(record + 1, uint8_t(original ^ 0x0F));
  controls->BetweenReads(2);
  EXPECT_EQ(controls->Title(), "Klangformer \u2014 Tune.cmf (edited)");
  EXPECT_NE(controls->title_version(), before);

  uint16_t handle = 0;
  ASSERT_EQ(dos::CreateNewFile("KLNGF000.$$$", handle), dos::kNoError);
  dos::CloseFile(handle);
  ASSERT_EQ(dos::ReplaceFile("KLNGF000.$$$", "SOUND.SBI"), dos::kNoError);
  EXPECT_EQ(controls->Title(), "Klangformer \u2014 Tune.cmf (edited) \u2014 saved SOUND.SBI");
  EXPECT_EQ(controls->TitleDueInMs(2), int64_t(player::kTitleMessageMs));
  controls->BetweenReads(2 + player::kTitleMessageMs);
  EXPECT_EQ(controls->Title(), "Klangformer \u2014 Tune.cmf (edited)");
  EXPECT_EQ(controls->TitleDueInMs(2 + player::kTitleMessageMs), -1);

  EXPECT_EQ(controls->Keep(), "kept as TUNE-1.CMF");
  EXPECT_TRUE(std::filesystem::exists("TUNE-1.CMF"));
  machine::WriteByte(record + 1, original);
  controls->BetweenReads(3 + player::kTitleMessageMs * 2);
  EXPECT_EQ(controls->Title(), "Klangformer \u2014 Tune.cmf") << "as the file again";
  EXPECT_EQ(controls->Keep(), "nothing to keep: no instrument edited");
}

// The song plays as its file was read, whatever happens to the file
// since; reading another song stops it.
TEST_F(MachineSongTitle, ItPlaysTheFileAsReadAndStopsWhenAnotherSongIsRead) {
  CmfFixture fixture;
  fixture.instruments = {NumberedInstrument(0)};
  // A note held for ten seconds at 96 ticks a second.
  fixture.music = {0x00, 0x90, 60, 100, 0x87, 0x40, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
  const std::vector<uint8_t> song = BuildCmf(fixture);
  WriteHostFile("A.CMF", std::string(song.begin(), song.end()));
  WriteHostFile("B.CMF", std::string(song.begin(), song.end()));
  player::EnableSongUnderEditor(std::filesystem::current_path().string() + "/kept");
  host::SongControls* controls = host::CurrentSongControls();
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->Play(), "no song to play");
  song_buffer_allocated = false;
  LoadSong("A.CMF");
  std::filesystem::remove("A.CMF");
  EXPECT_EQ(controls->Play(), "playing the song");
  EXPECT_TRUE(controls->playing());
  LoadSong("B.CMF");
  EXPECT_FALSE(controls->playing()) << "stopped by the next song's read";
  EXPECT_EQ(player::SongName(), "B.CMF");
  EXPECT_EQ(controls->PlayOrStop(), "playing the song");
  EXPECT_EQ(controls->PlayOrStop(), "song stopped");
  EXPECT_FALSE(controls->playing());
}

}  // namespace
