// klangformer-render: whole songs through the resident driver into WAV
// files, run as the real tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/bank_fixtures.h"
#include "tests/cmf_fixture.h"
#include "tests/run_binary.h"
#include "tests/song_corpus.h"

namespace {

uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

struct LogLine {
  uint64_t sample;
  unsigned reg, value;
};

std::vector<LogLine> ReadOplLog(const std::string& path) {
  std::ifstream in(path);
  std::vector<LogLine> lines;
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    LogLine line{};
    fields >> std::dec >> line.sample >> std::hex >> line.reg >> line.value;
    lines.push_back(line);
  }
  return lines;
}

bool IsKeyOn(const LogLine& l) { return l.reg >= 0xB0 && l.reg <= 0xB8 && (l.value & 0x20); }

// The registers that load a voice's timbre: the operator groups 20h-95h and
// E0h-F5h, and feedback/connection C0h-C8h.
bool IsTimbreRegister(unsigned reg) {
  return (reg >= 0x20 && reg <= 0x95) || (reg >= 0xE0 && reg <= 0xF5) || (reg >= 0xC0 && reg <= 0xC8);
}

std::vector<unsigned char> Bytes(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

class ToolRenderTest : public ::testing::Test {
 protected:
  void SetUp() override { directory_ = MakeTemporaryDirectory(); }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  ProgramRun Render(const std::vector<std::string>& arguments) {
    return RunBinary(KLANGFORMER_RENDER, arguments, directory_, {});
  }
  std::string directory_;
};

TEST_F(ToolRenderTest, TheDemoSongBecomesAWavAndARegisterLog) {
  ProgramRun run = Render({KLANGFORMER_DEMO_SONG, "demo.wav", "--seconds", "2", "--opl-log", "opl.log"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  auto wav = ReadFileBytes(directory_ + "/demo.wav");
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(Le32(wav, 24), 48000u) << "sample rate";
  EXPECT_EQ(Le32(wav, 40), 2u * 48000 * 2) << "two seconds of 16-bit mono";
  EXPECT_EQ(Le32(wav, 4), 36 + Le32(wav, 40)) << "the RIFF size covers the whole file";
  EXPECT_EQ(wav.size(), 44 + Le32(wav, 40));
  int peak = 0;
  for (size_t i = 44; i + 1 < wav.size(); i += 2)
    peak = std::max(peak, std::abs(int(int16_t(wav[i] | wav[i + 1] << 8))));
  EXPECT_GT(peak, 1000) << "the demo song is heard in its first two seconds";
  auto log = ReadFileBytes(directory_ + "/opl.log");
  // From the chip's first write: its own 105h, then the driver's reset
  // as it is made, before the program's first call.
  const std::string opening = "# rate 48000\n0 105 00\n0 001 20\n0 008 00\n0 0BD C0\n";
  EXPECT_EQ(std::string(log.begin(), log.begin() + std::min(log.size(), opening.size())), opening);
}

TEST_F(ToolRenderTest, SongsTheDriverRefusesOrCannotPlayEndCleanly) {
  CmfFixture too_many;
  too_many.instrument_count_word = 129;
  WriteFileBytes(directory_ + "/MANY.CMF", [&] {
    auto b = BuildCmf(too_many);
    return std::vector<unsigned char>(b.begin(), b.end());
  }());
  ProgramRun refused = Render({"MANY.CMF", "many.wav"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.errors.find("128"), std::string::npos) << refused.errors;

  const std::string corpus = KLANGFORMER_CORPUS_DIR;
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << kNoCorpus;
  for (const char* hostile : {"hostile/i-100_12.cmf", "hostile/i-100_13.cmf", "NECRONOM.CMF"}) {
    ProgramRun run = Render({corpus + "/" + hostile, "out.wav", "--seconds", "5"});
    EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1) << hostile << ": " << run.exit_code << run.errors;
  }
}

// A song of two instruments whose music plays the second one.
std::vector<uint8_t> SecondInstrumentSong() {
  CmfFixture f;
  f.instruments = {NumberedInstrument(0), NumberedInstrument(1)};
  f.music = {0x00, 0xC0, 0x01, 0x00, 0x90, 0x3C, 0x7F, 0x60, 0x90, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  return BuildCmf(f);
}

TEST_F(ToolRenderTest, WithChangesExactlyTheWritesThatLoadThatInstrument) {
  WriteFileBytes(directory_ + "/SONG.CMF", Bytes(SecondInstrumentSong()));
  std::vector<unsigned char> sbi(36, 0);
  std::copy_n("SBI\x1A", 4, sbi.begin());
  for (int i = 0; i < 16; ++i) sbi.push_back(uint8_t(0xC1 + 3 * i));
  WriteFileBytes(directory_ + "/NEW.SBI", sbi);
  ASSERT_EQ(Render({"SONG.CMF", "a.wav", "--opl-log", "plain.log"}).exit_code, 0);
  ProgramRun with = Render({"SONG.CMF", "b.wav", "--with", "2=NEW.SBI", "--opl-log", "with.log"});
  ASSERT_EQ(with.exit_code, 0) << with.errors;
  ASSERT_EQ(Render({"SONG.CMF", "c.wav", "--with", "1=NEW.SBI", "--opl-log", "unused.log"}).exit_code, 0);
  const auto plain = ReadOplLog(directory_ + "/plain.log");
  const auto changed = ReadOplLog(directory_ + "/with.log");
  ASSERT_EQ(changed.size(), plain.size());
  int differing = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(changed[i].sample, plain[i].sample) << "line " << i;
    EXPECT_EQ(changed[i].reg, plain[i].reg) << "line " << i;
    if (changed[i].value == plain[i].value) continue;
    ++differing;
    EXPECT_TRUE(IsTimbreRegister(plain[i].reg)) << "line " << i << ": register " << std::hex << plain[i].reg;
  }
  EXPECT_GE(differing, 8) << "the new sound's operator bytes reach the chip";
  EXPECT_EQ(ReadFileBytes(directory_ + "/unused.log"), ReadFileBytes(directory_ + "/plain.log"))
      << "an instrument the music never plays changes nothing";
  EXPECT_EQ(ReadFileBytes(directory_ + "/SONG.CMF"), Bytes(SecondInstrumentSong())) << "the song file stays as it was";
}

TEST_F(ToolRenderTest, WithTakesAnInstrumentOfABankAsItTakesTheSameSoundFromAnSbi) {
  WriteFileBytes(directory_ + "/SONG.CMF", Bytes(SecondInstrumentSong()));
  const Record piano = SampleRecord(1);
  WriteFileBytes(directory_ + "/GENMIDI.OP2", Bytes(Op2File({piano, SampleRecord(2)})));
  Record same = piano;
  same[12] = 5;  // where the bank's note offset lands
  WriteFileBytes(directory_ + "/SAME.SBI", Bytes(SbiFile("same", same)));
  ProgramRun bank = Render({"SONG.CMF", "a.wav", "--with", "2=GENMIDI.OP2:Piano One", "--opl-log", "bank.log"});
  ASSERT_EQ(bank.exit_code, 0) << bank.errors;
  EXPECT_NE(bank.errors.find("klangformer-render: warning: GENMIDI.OP2:1 (Piano One): bytes 48-49 hold 5 and 0"),
            std::string::npos)
      << bank.errors;
  ASSERT_EQ(Render({"SONG.CMF", "b.wav", "--with", "2=SAME.SBI", "--opl-log", "sbi.log"}).exit_code, 0);
  EXPECT_EQ(ReadFileBytes(directory_ + "/bank.log"), ReadFileBytes(directory_ + "/sbi.log"));
  ProgramRun unnamed = Render({"SONG.CMF", "c.wav", "--with", "2=GENMIDI.OP2"});
  EXPECT_EQ(unnamed.exit_code, 1);
  EXPECT_NE(unnamed.errors.find("GENMIDI.OP2: holds 3 instruments: name one as FILE:INDEX or FILE:NAME"),
            std::string::npos)
      << unnamed.errors;
}

TEST_F(ToolRenderTest, DrumsReadsTheHmiBanksOfWithAsDrumBanks) {
  WriteFileBytes(directory_ + "/SONG.CMF", Bytes(SecondInstrumentSong()));
  const Record snare = SampleRecord(2);
  WriteFileBytes(directory_ + "/DRUM.BNK", Bytes(BnkFile({"snare"}, {snare}, true, {50})));
  WriteFileBytes(directory_ + "/STD.BNK", Bytes(BnkFile({"snare"}, {snare})));
  Record as_drum = snare;
  as_drum[13] = 50;  // the flag byte, the drum's note
  WriteFileBytes(directory_ + "/SAME.SBI", Bytes(SbiFile("same", as_drum)));
  ProgramRun drums = Render({"SONG.CMF", "a.wav", "--with", "2=DRUM.BNK:snare", "--drums", "--opl-log", "drum.log"});
  ASSERT_EQ(drums.exit_code, 0) << drums.errors;
  EXPECT_NE(drums.errors.find("DRUM.BNK:1 (snare): bytes 48-49 hold 0 and 50"), std::string::npos) << drums.errors;
  ASSERT_EQ(Render({"SONG.CMF", "b.wav", "--with", "2=SAME.SBI", "--opl-log", "sbi.log"}).exit_code, 0);
  EXPECT_EQ(ReadFileBytes(directory_ + "/drum.log"), ReadFileBytes(directory_ + "/sbi.log"));
  // Without it the same bank is a melodic one, and only an HMI bank is
  // read as drums.
  ProgramRun melodic = Render({"SONG.CMF", "c.wav", "--with", "2=DRUM.BNK:snare"});
  ASSERT_EQ(melodic.exit_code, 0) << melodic.errors;
  EXPECT_EQ(melodic.errors.find("hold 0 and 50"), std::string::npos) << melodic.errors;
  ProgramRun refused = Render({"SONG.CMF", "d.wav", "--with", "2=STD.BNK:snare", "--drums"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.errors.find("--drums reads"), std::string::npos) << refused.errors;
}

TEST_F(ToolRenderTest, ANoteOfOneInstrumentSoundsAsTheAuditionStreamPlaysIt) {
  WriteFileBytes(directory_ + "/SONG.CMF", Bytes(SecondInstrumentSong()));
  ProgramRun run = Render({"SONG.CMF", "note.wav", "--instrument", "2", "--note", "48", "--opl-log", "note.log"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const auto log = ReadOplLog(directory_ + "/note.log");
  const auto on = std::find_if(log.begin(), log.end(), IsKeyOn);
  ASSERT_NE(on, log.end());
  EXPECT_EQ(std::count_if(log.begin(), log.end(), IsKeyOn), 1) << "one note";
  const auto off = std::find_if(on, log.end(), [&](const LogLine& l) { return l.reg == on->reg && !(l.value & 0x20); });
  ASSERT_NE(off, log.end());
  const double ticks = double(off->sample - on->sample) * 96 / 48000;
  EXPECT_NEAR(ticks, 128, 1.5) << "the note lasts the stream's 127 ticks";
  // Instrument 2's operator bytes (11h, 12h, ...) are loaded before the key-on.
  EXPECT_TRUE(
      std::any_of(log.begin(), on, [](const LogLine& l) { return l.reg >= 0x20 && l.reg <= 0x35 && l.value == 0x11; }));
  EXPECT_TRUE(
      std::any_of(log.begin(), on, [](const LogLine& l) { return l.reg >= 0x20 && l.reg <= 0x35 && l.value == 0x12; }));
}

// The register writes of one note from the last play (BDh = C0h) before its
// key-on to the end; stamps relative to the key-on, whose tick the timer's
// free-running phase does not move.
std::vector<LogLine> OneNote(const std::vector<LogLine>& log) {
  const auto on = std::find_if(log.begin(), log.end(), IsKeyOn);
  if (on == log.end()) return {};
  auto start = on;
  while (start != log.begin() && !(start->reg == 0xBD && start->value == 0xC0)) --start;
  std::vector<LogLine> note;
  for (auto l = start; l != log.end(); ++l)
    note.push_back({l->sample >= on->sample ? l->sample - on->sample : 0, l->reg, l->value});
  return note;
}

TEST_F(ToolRenderTest, TheAuditionRenderMatchesTheEditorsOwnNote) {
  WriteFileBytes(directory_ + "/SONG.CMF", Bytes(SecondInstrumentSong()));
  // The editor starts on instrument 1; the key at x 200 is note 48.
  const std::string capture = directory_ + "/capture";
  std::filesystem::create_directory(capture);
  ProgramRun editor = RunKlangformer({"SONG.CMF"}, directory_, {{"KLANGFORMER_CAPTURE", capture}},
                                     "press 200 440\nwait 3000\nrelease\nwait 500\n");
  ASSERT_EQ(editor.exit_code, 0) << editor.output << editor.errors;
  const auto editors = OneNote(ReadOplLog(capture + "/opl.log"));
  if (editors.empty()) GTEST_SKIP() << "the editor sounds no note for a keyboard press yet";
  ASSERT_EQ(Render({"SONG.CMF", "note.wav", "--instrument", "1", "--note", "48", "--opl-log", "note.log"}).exit_code,
            0);
  const auto ours = OneNote(ReadOplLog(directory_ + "/note.log"));
  ASSERT_GE(editors.size(), ours.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    EXPECT_EQ(ours[i].reg, editors[i].reg) << "write " << i;
    EXPECT_EQ(ours[i].value, editors[i].value) << "write " << i;
    EXPECT_NEAR(double(ours[i].sample), double(editors[i].sample), 1.0) << "write " << i;
  }
}

// The samples of a 16-bit mono WAV written by the tool.
std::vector<int16_t> Samples(const std::vector<unsigned char>& wav) {
  std::vector<int16_t> samples;
  for (size_t i = 44; i + 1 < wav.size(); i += 2) samples.push_back(int16_t(wav[i] | wav[i + 1] << 8));
  return samples;
}

int Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(int(samples[i])));
  return peak;
}

// One second of a sine note on a loud carrier (no modulation) that is still
// held when the music ends; carrier_release is its release rate (0: the
// note never fades after its key-off).
std::vector<uint8_t> HeldNoteSong(uint8_t carrier_release) {
  CmfFixture f;
  f.instruments = {{0x21, 0x21, 0x3F, 0x00, 0xF0, 0xF0, 0x0F, uint8_t(carrier_release), 0, 0, 0, 0, 0, 0, 0, 0}};
  f.music = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x45, 0x7F, 0x60, 0xFF, 0x2F, 0x00};
  return BuildCmf(f);
}

TEST_F(ToolRenderTest, ASongEndingOnAHeldNoteRingsOutToSilence) {
  constexpr int kRate = 8000;
  WriteFileBytes(directory_ + "/HELD.CMF", Bytes(HeldNoteSong(0x04)));
  ProgramRun run = Render({"HELD.CMF", "held.wav", "--rate", std::to_string(kRate)});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const auto samples = Samples(ReadFileBytes(directory_ + "/held.wav"));
  EXPECT_GT(Peak(samples, kRate * 9 / 10, kRate), 2000) << "the note sounds up to the end of the music";
  ASSERT_GT(samples.size(), size_t(kRate + kRate / 10)) << "the render goes on past the music";
  EXPECT_LT(samples.size(), size_t(kRate * 11)) << "it stops once the sound has died away";
  EXPECT_LE(Peak(samples, samples.size() - kRate / 10, samples.size()), 2)
      << "the last tenth of a second is silent (the chip's silence level)";
  const double seconds = double(samples.size()) / kRate;
  char line[120];
  std::snprintf(line, sizeof line, "HELD.CMF: %.1f s rendered (music 1.0 s, ring-out %.1f s)\n", seconds,
                seconds - 1.0);
  EXPECT_EQ(run.output, line);
}

TEST_F(ToolRenderTest, TheRingOutEndsAtTheTimeLimitOrTenSecondsAfterTheMusic) {
  constexpr int kRate = 8000;
  WriteFileBytes(directory_ + "/HELD.CMF", Bytes(HeldNoteSong(0x04)));
  WriteFileBytes(directory_ + "/ENDLESS.CMF", Bytes(HeldNoteSong(0x00)));
  struct Case {
    const char* song;
    const char* seconds;  // nullptr: the default
    size_t frames;        // of the WAV, within a timer tick when not exact
    bool exact;
    const char* ending;
  } cases[] = {
      {"HELD.CMF", "0.5", kRate / 2, true, "HELD.CMF: 0.5 s rendered (time limit reached)\n"},
      {"HELD.CMF", "1.2", kRate * 12 / 10, true,
       "HELD.CMF: 1.2 s rendered (music 1.0 s, ring-out 0.2 s; time limit reached before the sound died away)\n"},
      {"ENDLESS.CMF", nullptr, kRate * 11, false,
       "ENDLESS.CMF: 11.0 s rendered (music 1.0 s, ring-out 10.0 s; the sound had not died away after 10 s)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.song) + " " + (c.seconds ? c.seconds : "default"));
    std::vector<std::string> arguments{c.song, "out.wav", "--rate", std::to_string(kRate)};
    if (c.seconds) arguments.insert(arguments.end(), {"--seconds", c.seconds});
    ProgramRun run = Render(arguments);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.output, c.ending);
    const auto wav = ReadFileBytes(directory_ + "/out.wav");
    const size_t frames = Samples(wav).size();
    if (c.exact)
      EXPECT_EQ(frames, c.frames);
    else
      EXPECT_NEAR(double(frames), double(c.frames), kRate / 96.0 + 1);
    EXPECT_EQ(Le32(wav, 40), 2 * frames) << "the header holds what was rendered";
  }
}

TEST_F(ToolRenderTest, MusicThatNeverEndsStopsAtTheDefaultLimit) {
  CmfFixture f;
  f.instruments = {NumberedInstrument(0)};
  // Its end comes after 2^28 ticks, about 32 days (silent, so that the
  // chip rests and the ten minutes render quickly).
  f.music = {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00};
  WriteFileBytes(directory_ + "/LONG.CMF", Bytes(BuildCmf(f)));
  ProgramRun run = Render({"LONG.CMF", "long.wav", "--rate", "8000"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.output.find("600.0 s rendered (time limit reached)"), std::string::npos) << run.output;
  auto wav = ReadFileBytes(directory_ + "/long.wav");
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(Le32(wav, 40), 600u * 8000 * 2);
  EXPECT_EQ(Le32(wav, 4), 36 + 600u * 8000 * 2);
  EXPECT_EQ(wav.size(), 44 + 600u * 8000 * 2);
}

}  // namespace
