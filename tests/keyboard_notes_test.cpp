// Notes played from a keyboard beside the program: the instrument the
// editor shows, as its song buffer holds it, on the second player's chip
// at the driver's velocity levels (song.opl.log), never through the
// program's driver; whose the keyboard is while the file dialog is up;
// the script's note lines; the computer keyboard's piano rows.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fmdrv/voice_registers.h"
#include "platform/host/midi_messages.h"
#include "platform/host/piano_keys.h"
#include "platform/host/script.h"
#include "platform/machine/dos.h"
#include "platform/machine/memory.h"
#include "platform/player/keyboard_notes.h"
#include "tests/captured_song_run.h"
#include "tests/cmf_fixture.h"
#include "tests/machine_fixture.h"
#include "tests/run_binary.h"

namespace {

// A key going on in an opl.log: the voice and its registers as they stood.
struct Struck {
  uint64_t sample = 0;
  int voice = 0;
  std::array<uint8_t, 256> registers{};
  uint8_t carrier_level() const { return registers[size_t(0x40 + fmdrv::CarrierSlot(voice))]; }
  uint8_t modulator_character() const { return registers[size_t(0x20 + fmdrv::ModulatorSlot(voice))]; }
  uint8_t carrier_character() const { return registers[size_t(0x20 + fmdrv::CarrierSlot(voice))]; }
};

struct LogReplay {
  std::vector<Struck> struck;
  std::vector<std::pair<uint64_t, int>> released;  // sample, voice
};

LogReplay Replay(const std::string& path) {
  LogReplay replay;
  std::ifstream in(path);
  std::array<uint8_t, 256> registers{};
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    uint64_t sample = 0;
    unsigned reg = 0, value = 0;
    fields >> std::dec >> sample >> std::hex >> reg >> value;
    const bool was_on = registers[reg & 0xFF] & 0x20;
    registers[reg & 0xFF] = uint8_t(value);
    if (reg >= 0xB0 && reg <= 0xB8) {
      const int voice = int(reg - 0xB0);
      if (value & 0x20)
        replay.struck.push_back(Struck{sample, voice, registers});
      else if (was_on)
        replay.released.emplace_back(sample, voice);
    }
  }
  return replay;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class MachineKeyboardNotesRun : public test::CapturedSongRun {
 protected:
  LogReplay SongLog() { return Replay(directory_ + "/song.opl.log"); }
};

// A chord of three velocities, before any press: the first record's bytes
// on three voices, each carrier level by the driver's rule, each key off
// at its note off; the program's own driver writes what it writes without
// the notes.
TEST_F(MachineKeyboardNotesRun, AChordSoundsTheFirstRecordAtTheDriversLevels) {
  ProgramRun plain = Run("wait 5\nwait 60\n");
  ASSERT_EQ(plain.exit_code, 0) << plain.errors;
  const std::string program_log = ReadText(directory_ + "/opl.log");
  ProgramRun run =
      Run("wait 5\nnote on 60\nnote on 64 40\nnote on 67 1\nwait 20\nnote off 64\nnote off 60\nnote off 67\nwait 30\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(ReadText(directory_ + "/opl.log"), program_log) << "the program's driver plays none of it";

  const LogReplay log = SongLog();
  ASSERT_EQ(log.struck.size(), 3u);
  const std::vector<uint8_t> record = NumberedInstrument(0);
  const uint8_t velocities[3] = {127, 40, 1};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const Struck& note = log.struck[size_t(n)];
    EXPECT_EQ(note.carrier_level(), fmdrv::ScaledLevel(record[3], velocities[n]));
    EXPECT_EQ(note.modulator_character(), record[0]);
    EXPECT_EQ(note.carrier_character(), record[1]);
    for (int m = 0; m < n; ++m) EXPECT_NE(note.voice, log.struck[size_t(m)].voice) << "a chord, one voice a note";
  }
  ASSERT_EQ(log.released.size(), 3u);
  EXPECT_EQ(log.released[0].second, log.struck[1].voice) << "64 was let go first";
  EXPECT_EQ(log.released[1].second, log.struck[0].voice);
  EXPECT_EQ(log.released[2].second, log.struck[2].voice);
}

// The instrument is the record the program stored last: after a step to
// instrument 2, its bytes; a note held while a slider moves keeps its
// sound (its voice is not loaded again), the next note takes the change.
TEST_F(MachineKeyboardNotesRun, NotesTakeTheStoredInstrumentAndAnEditAtTheirNextNote) {
  ProgramRun run =
      Run("click 580 93        # to instrument 2\n"
          "wait 5\n"
          "note on 60\n"
          "click 40 17         # carrier Frequenz to 15, the note held\n"
          "wait 5\n"
          "note on 62\n"
          "wait 5\n"
          "note off 60\nnote off 62\nwait 20\n");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const LogReplay log = SongLog();
  ASSERT_EQ(log.struck.size(), 2u);
  const std::vector<uint8_t> second = NumberedInstrument(1);
  EXPECT_EQ(log.struck[0].modulator_character(), second[0]);
  EXPECT_EQ(log.struck[0].carrier_character(), second[1]);
  EXPECT_EQ(log.struck[1].modulator_character(), second[0]);
  EXPECT_EQ(log.struck[1].carrier_character(), uint8_t((second[1] & 0xF0) | 15));
  // Nothing rewrote the held note's operators between the two notes.
  const std::string text = ReadText(directory_ + "/song.opl.log");
  const int voice = log.struck[0].voice;
  std::istringstream lines(text);
  std::string line;
  int rewrites = 0;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    uint64_t sample = 0;
    unsigned reg = 0;
    fields >> std::dec >> sample >> std::hex >> reg;
    if (sample > log.struck[0].sample && sample < log.struck[1].sample &&
        reg == unsigned(0x20 + fmdrv::CarrierSlot(voice)))
      ++rewrites;
  }
  EXPECT_EQ(rewrites, 0);
}

// Chords up to the chip's nine voices; a tenth note takes the voice of
// the one that started longest ago, as the driver's own notes do. Notes
// sound with the song playing too, beside its music.
TEST_F(MachineKeyboardNotesRun, ChordsTakeTheNineVoicesAndSoundBesideTheSong) {
  std::string script = "wait 5\n";
  for (int n = 0; n < 10; ++n) script += "note on " + std::to_string(50 + n) + "\n";
  script += "wait 10\nsong play\nwait 10\nnote on 70 90\nwait 10\n";
  ProgramRun run = Run(script);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const LogReplay log = SongLog();
  ASSERT_GE(log.struck.size(), 11u);
  std::array<int, 9> used{};
  for (int n = 0; n < 9; ++n) ++used[size_t(log.struck[size_t(n)].voice)];
  for (int v = 0; v < 9; ++v) EXPECT_EQ(used[size_t(v)], 1) << "voice " << v;
  EXPECT_EQ(log.struck[9].voice, log.struck[0].voice);
  // The song's start made its chip anew: the held notes sound again there,
  // and the new note too, with the record's level at velocity 90.
  const Struck& last = log.struck.back();
  EXPECT_EQ(last.carrier_level(), fmdrv::ScaledLevel(NumberedInstrument(0)[3], 90));
}

// The script's note lines, and the ones it refuses.
TEST(HostScriptNotes, NoteLinesAreReadAndBadOnesRefused) {
  std::vector<std::string> errors;
  auto steps = host::ParseScript("note on 60\nnote on 0 1\nnote off 127\nnote on 127 127\n", errors);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].kind, host::ScriptStep::kNote);
  EXPECT_EQ(steps[0].key, 60);
  EXPECT_EQ(steps[0].velocity, 127) << "full velocity unless given";
  EXPECT_EQ(steps[1].velocity, 1);
  EXPECT_EQ(steps[2].key, 127);
  EXPECT_EQ(steps[2].velocity, 0) << "a note off";
  for (const char* bad : {"note on", "note on 128", "note on -1", "note on 60 0", "note on 60 128", "note off",
                          "note off 60 64", "note up 60", "note on 60 64 1", "note on x"}) {
    SCOPED_TRACE(bad);
    errors.clear();
    EXPECT_TRUE(host::ParseScript(std::string(bad) + "\n", errors).empty());
    EXPECT_EQ(errors.size(), 1u);
  }
}

// In-process: a song buffer in machine memory followed by KeyboardNotes,
// the player's register writes captured.
class MachineKeyboardNotes : public test::MachineTest {
 protected:
  static constexpr uint32_t kBuffer = 0x30000;

  void FollowSong(std::vector<uint8_t> channels_in_use = {}) {
    CmfFixture fixture;
    for (int k = 0; k < 3; ++k) fixture.instruments.push_back(NumberedInstrument(k));
    song_.file = BuildCmf(fixture);
    for (size_t c = 0; c < channels_in_use.size(); ++c)
      song_.file[player::kChannelsInUseOffset + c] = channels_in_use[c];
    song_.buffer_linear = kBuffer;
    song_.loaded = uint32_t(song_.file.size());
    for (size_t i = 0; i < song_.file.size(); ++i) machine::WriteByte(kBuffer + uint32_t(i), song_.file[i]);
    directory_ = MakeTemporaryDirectory();
    log_path_ = directory_ + "/song.opl.log";
    player_.CaptureTo(log_path_);
    notes_.FollowSong(&song_);
  }
  void TearDown() override {
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }
  LogReplay Log() {
    player_.FinishCapture();
    return Replay(log_path_);
  }
  // What the program does after a press: the current record stored.
  void StoreRecord(int k) {
    for (uint32_t i = 0; i < 14; ++i) {
      const uint32_t at = kBuffer + 0x28 + 16 * uint32_t(k) + i;
      machine::WriteByte(at, machine::ReadByte(at));
    }
  }

  player::LoadedSong song_;
  player::SongPlayer player_{48000};
  player::KeyboardNotes notes_{player_};
  std::string directory_;
  std::string log_path_;
};

// The keyboard is the program's from its first keyboard poll or folder
// search (only its file dialog makes them) until it next stores an
// instrument; a song read gives it back too. The record stored last is
// the one the notes play.
TEST_F(MachineKeyboardNotes, TheDialogHoldsTheKeyboardUntilAnInstrumentIsStored) {
  FollowSong();
  EXPECT_TRUE(notes_.EditorScreenUp());
  EXPECT_EQ(notes_.current_record(), 0u);
  dos::KeyAvailable();
  EXPECT_FALSE(notes_.EditorScreenUp()) << "the Save dialog polls the keyboard";
  StoreRecord(2);
  EXPECT_TRUE(notes_.EditorScreenUp());
  EXPECT_EQ(notes_.current_record(), 2u);
  dos::SearchRecord record;
  dos::FindFirst("*.CMF", 0, record);
  EXPECT_FALSE(notes_.EditorScreenUp()) << "the Load dialog lists the folder";
  notes_.FollowSong(&song_);
  EXPECT_TRUE(notes_.EditorScreenUp()) << "a song read: the dialog is over";
  EXPECT_EQ(notes_.current_record(), 0u);
  machine::WriteByte(kBuffer + 0x27, 0);
  machine::WriteByte(kBuffer + 0x28 + 48, 0);
  EXPECT_EQ(notes_.current_record(), 0u) << "writes outside the records are not the program's store";
}

// The sustain pedal holds released notes until it is up; a key still held
// then sounds on. A struck key sounding already is struck again.
TEST_F(MachineKeyboardNotes, SustainHoldsReleasedNotesUntilThePedalIsUp) {
  FollowSong();
  notes_.Sustain(true);
  notes_.NoteOn(60, 100);
  notes_.NoteOn(64, 100);
  notes_.NoteOff(60);
  notes_.NoteOn(60, 100);  // struck again: off, then on
  notes_.NoteOff(60);
  notes_.NoteOn(67, 0);  // velocity 0 is a note off of a key not sounding
  LogReplay held = Replay(log_path_);
  EXPECT_EQ(held.struck.size(), 3u);
  EXPECT_EQ(held.released.size(), 1u) << "only the strike again let go";
  notes_.Sustain(false);
  const LogReplay log = Log();
  ASSERT_EQ(log.released.size(), 2u);
  EXPECT_EQ(log.released[1].second, log.struck[2].voice) << "60 ends with the pedal; 64 is still held";
}

// The notes' channel is one the song's header leaves free (below the
// drums), so the music's program changes and tuning never reach them.
TEST_F(MachineKeyboardNotes, TheChannelIsOneTheSongLeavesFree) {
  struct Case {
    std::vector<uint8_t> in_use;
    uint8_t channel;
  };
  const Case cases[] = {
      {{}, 10},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 10},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1}, 9},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.channel));
    player::LoadedSong song;
    CmfFixture fixture;
    song.file = BuildCmf(fixture);
    for (size_t n = 0; n < c.in_use.size(); ++n) song.file[player::kChannelsInUseOffset + n] = c.in_use[n];
    EXPECT_EQ(player::KeyboardChannel(song), c.channel);
  }
}

// A SongControls that writes down what the piano asks of it.
class NoteRecorder : public host::SongControls {
 public:
  void BetweenReads(uint64_t) override {}
  std::string PlayOrStop() override { return ""; }
  std::string Play() override { return ""; }
  std::string Stop() override { return ""; }
  std::string Keep() override { return ""; }
  std::string Title() const override { return ""; }
  uint64_t title_version() const override { return 0; }
  int64_t TitleDueInMs(uint64_t) const override { return -1; }
  bool playing() const override { return false; }
  double seconds_played() const override { return 0; }
  void NoteOn(uint8_t key, uint8_t velocity) override { said << "on " << int(key) << " " << int(velocity) << "; "; }
  void NoteOff(uint8_t key) override { said << "off " << int(key) << "; "; }
  void Sustain(bool down) override { said << (down ? "pedal down; " : "pedal up; "); }
  bool NoteKeysFree() const override { return free; }

  bool free = true;
  std::ostringstream said;
};

// Held keys are held notes, repeats give none, the octave keys move the
// rows and a key let go ends the note it started; while the dialog is up
// a fresh key is not the piano's, but one held from before still ends.
TEST(HostPianoKeys, KeysHoldNotesAndTheOctaveMoves) {
  NoteRecorder song;
  host::PianoKeys piano;
  const host::PianoKey z{host::PianoKey::kNote, 0};
  const host::PianoKey u{host::PianoKey::kNote, 23};
  const host::PianoKey up{host::PianoKey::kOctaveUp, 0};
  EXPECT_TRUE(piano.Down(1, z, false, song));
  EXPECT_TRUE(piano.Down(1, z, true, song)) << "a repeat is still the piano's";
  EXPECT_TRUE(piano.Down(2, u, false, song));
  EXPECT_EQ(piano.Label(), "keys C4");
  EXPECT_TRUE(piano.Down(3, up, false, song));
  EXPECT_TRUE(piano.Down(3, up, true, song));
  EXPECT_TRUE(piano.Up(3, song));
  EXPECT_EQ(piano.Label(), "keys C5");
  EXPECT_TRUE(piano.Up(1, song));
  song.free = false;
  EXPECT_FALSE(piano.Down(4, z, false, song)) << "the dialog's";
  EXPECT_FALSE(piano.Up(4, song));
  EXPECT_TRUE(piano.Up(2, song)) << "held from before: its note ends";
  EXPECT_FALSE(piano.Down(5, host::PianoKey{}, false, song));
  EXPECT_EQ(song.said.str(), "on 48 127; on 71 127; off 48; off 71; ");
  song.free = true;
  for (int n = 0; n < 12; ++n) piano.Down(3, up, false, song), piano.Up(3, song);
  EXPECT_EQ(piano.octave(), host::kHighestPianoOctave);
  EXPECT_TRUE(piano.Down(2, u, false, song));
  EXPECT_EQ(song.said.str().substr(song.said.str().size() - 12), "on 119 127; ");
}

// Keys held when the keyboard goes elsewhere all end at once, a note two
// keys hold (the octave moved between them) once; an octave key held is
// no longer the piano's either.
TEST(HostPianoKeys, AllKeysUpEndEveryHeldNote) {
  NoteRecorder song;
  host::PianoKeys piano;
  const host::PianoKey z{host::PianoKey::kNote, 0};
  const host::PianoKey q{host::PianoKey::kNote, 12};
  const host::PianoKey up{host::PianoKey::kOctaveUp, 0};
  piano.Down(1, q, false, song);
  piano.Down(2, up, false, song);
  piano.Down(3, z, false, song);
  piano.Down(4, q, false, song);
  piano.AllUp(song);
  EXPECT_EQ(song.said.str(), "on 60 127; on 60 127; on 72 127; off 60; off 72; ");
  for (int id : {1, 2, 3, 4}) EXPECT_FALSE(piano.Up(id, song)) << id;
  EXPECT_EQ(piano.Label(), "keys C5");
  EXPECT_TRUE(piano.Down(2, up, false, song)) << "a fresh press moves the octave again";
  EXPECT_EQ(piano.Label(), "keys C6");
}

// What a MIDI message plays, whatever its channel; the data bytes' top
// bit (never set in a well-formed message) is not part of the value.
TEST(HostMidiMessages, NotesVelocitiesAndThePedalOfAnyChannel) {
  struct Case {
    uint8_t status, first, second;
    const char* said;
  } cases[] = {
      {0x90, 60, 127, "on 60 127; "},
      {0x9F, 61, 40, "on 61 40; "},
      {0x95, 62, 0, "off 62; "},
      {0x80, 63, 64, "off 63; "},
      {0x8A, 64, 0, "off 64; "},
      {0xB0, 64, 127, "pedal down; "},
      {0xB3, 64, 64, "pedal down; "},
      {0xB0, 64, 63, "pedal up; "},
      {0xB0, 64, 0, "pedal up; "},
      {0xB0, 1, 127, ""},   // the modulation wheel
      {0xB0, 123, 0, ""},   // another controller (all notes off)
      {0xA0, 60, 100, ""},  // key pressure
      {0xC0, 5, 0, ""},     // a program change
      {0xE0, 0, 64, ""},    // pitch bend
      {0xF8, 0, 0, ""},     // the clock
      {0x90, 0xBC, 0xFF, "on 60 127; "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.status) << " " << int(c.first) << " " << int(c.second));
    NoteRecorder song;
    host::PlayMidiMessage(c.status, c.first, c.second, song);
    EXPECT_EQ(song.said.str(), c.said);
    const uint8_t kind = c.status & 0xF0;
    EXPECT_EQ(host::MidiMessageForPiano(c.status), kind == 0x80 || kind == 0x90 || kind == 0xB0);
  }
}

}  // namespace
