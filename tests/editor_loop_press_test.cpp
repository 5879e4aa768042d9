// What each kind of press leads to after its dispatch: the write-back into
// the song buffer, the redraw of the values, the piano note and the test
// note, as the driver's log and the screen show them; and stepping through
// songs of every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "editor/editor_state.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/memory.h"
#include "song/instrument_record.h"
#include "song/song_buffer.h"
#include "tests/editor_session.h"

namespace {

uint32_t Linear(const HugePointer& p) { return machine::LinearAddress(p.segment, p.offset); }

// A pixel inside the Instrument box's number well, which every redraw of
// the values blackens first.
constexpr int kMarkX = 574, kMarkY = 15;
constexpr uint8_t kMarkColour = 5;

struct PressCase {
  const char* what;
  int x, y;
  bool redraw;
  int notes;  // plays started by the press
  int note;   // the key of the last stream written, when a note sounds
  bool dialog = false;
};

class EditorPressKindTest : public EditorSession, public ::testing::WithParamInterface<PressCase> {};

TEST_P(EditorPressKindTest, WritesBackAlwaysRedrawsAndSoundsAsThePressKindSays) {
  const PressCase& c = GetParam();
  LoadNumberedSong(2);
  Click(493, 375);  // Test on
  // Before the press the song's copy of byte 11 is spoilt and the number
  // well marked; at its release both are looked at.
  const uint32_t byte11 = Linear(instrument_block_ptr) + 11;
  bool written_back = false, redrawn = false;
  size_t plays_before = 0;
  int plays = -1;
  readings_.push_back({1, int16_t(c.x), int16_t(c.y), [&] {
                         machine::WriteByte(byte11, 0xEE);
                         gfx::PutPixel(kMarkX, kMarkY, gfx::Colour(kMarkColour));
                         plays_before = DriverLines("play").size();
                       }});
  readings_.push_back({1, int16_t(c.x), int16_t(c.y)});
  readings_.push_back({0, int16_t(c.x), int16_t(c.y)});
  readings_.push_back({0, int16_t(c.x), int16_t(c.y)});
  // Load and Save open the file dialog: " Abbruch " closes it.
  if (c.dialog) Click(570, 290);
  // Looked at by the read that waits for the next press.
  auto look = [&] {
    // The arrow stored the edited record before it stepped.
    written_back = machine::ReadByte(byte11) != 0xEE;
    for (int n = 0; n < 14; ++n)
      written_back &= machine::ReadByte(Linear(current_instrument_ptr) + uint32_t(n)) == InstrumentByte(n);
    redrawn = gfx::PixelAt(kMarkX, kMarkY) != kMarkColour;
    plays = int(DriverLines("play").size() - plays_before);
  };
  readings_.push_back({0, int16_t(c.x), int16_t(c.y), look});
  RunEditor();
  if (plays < 0) look();  // Exit ended the editor before that read

  EXPECT_TRUE(written_back);
  EXPECT_EQ(redrawn, c.redraw);
  EXPECT_EQ(plays, c.notes);
  EXPECT_EQ(DriverLines("play").size(), DriverLines("stop").size()) << "every note is stopped";
  if (c.notes > 0) {
    EXPECT_EQ(machine::ReadByte(Linear(audition_stream_ptr) + 5), c.note);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, EditorPressKindTest,
    ::testing::Values(PressCase{"slider", 40, 80, true, 1, 48}, PressCase{"step button", 25, 156, true, 1, 48},
                      PressCase{"switch", 493, 16, true, 1, 48}, PressCase{"FM switch", 493, 170, true, 1, 48},
                      PressCase{"instrument arrow", 580, 93, true, 1, 48},
                      PressCase{"nothing above 350", 460, 300, true, 1, 48},
                      PressCase{"Test itself", 493, 375, true, 0, 0}, PressCase{"MIDI button", 493, 417, true, 0, 0},
                      PressCase{"MIDI decrease", 520, 447, true, 0, 0}, PressCase{"Load", 600, 412, true, 0, 0, true},
                      PressCase{"Save", 600, 376, true, 0, 0, true}, PressCase{"Exit", 600, 466, true, 0, 0},
                      PressCase{"nothing right of the piano", 545, 440, true, 0, 0},
                      PressCase{"piano", 300, 440, false, 1, 62},
                      PressCase{"nothing left, below 350", 300, 360, false, 0, 0}),
    [](const ::testing::TestParamInfo<PressCase>& case_info) {
      std::string name = case_info.param.what;
      std::replace_if(
          name.begin(), name.end(), [](char ch) { return !std::isalnum(uint8_t(ch)); }, '_');
      return name;
    });

class EditorSessionTest : public EditorSession {};

TEST_F(EditorSessionTest, AnEditReachesTheSongAndTheNextNote) {
  LoadNumberedSong(3);
  Click(580, 93);      // to instrument 2
  Click(40, 17);       // its carrier multiplier to 15
  Hold(300, 440, 50);  // the piano, key 22 (note 62), held long enough to sound
  RunEditor();
  EXPECT_EQ(current_instrument, 1);
  EXPECT_EQ(instrument_number, 2);
  const uint32_t record = Linear(instrument_block_ptr) + 16;
  EXPECT_EQ(machine::ReadByte(record + 1) & 0x0F, 15);
  EXPECT_EQ(machine::ReadByte(record + 1) & 0xF0, 0x10) << "the switches of the byte kept";
  EXPECT_EQ(last_note, 62);
  EXPECT_EQ(machine::ReadByte(Linear(audition_stream_ptr) + 2), 1) << "program 1";
  // The note used the song's second instrument as edited: the voice's
  // carrier character register got 12h with the multiplier 15.
  std::ifstream opl("opl.log");
  std::string line;
  bool edited_sound = false;
  while (std::getline(opl, line))
    edited_sound |=
        line.size() > 7 && line.substr(line.size() - 7, 5) == " 023 " && line.substr(line.size() - 2) == "1F";
  EXPECT_TRUE(edited_sound);
}

struct SongSize {
  int count;
  bool sounds;
};

class EditorSongSizeTest : public EditorSession, public ::testing::WithParamInterface<SongSize> {};

// Up past the last instrument and back down past the first, with a piano
// note at the top.
TEST_P(EditorSongSizeTest, StepsWithinItsInstrumentsAndSoundsUpTo128) {
  const int count = GetParam().count;
  LoadNumberedSong(count);
  for (int i = 0; i < count + 2; ++i) Click(580, 93);
  Click(300, 440);
  RunEditor();
  const int last = std::max(count - 1, 0);
  EXPECT_EQ(current_instrument, last);
  EXPECT_EQ(instrument_number, last + 1);
  EXPECT_EQ(Linear(current_instrument_ptr), Linear(instrument_block_ptr) + 16u * uint32_t(last));
  for (int n = 0; n < 14; ++n)
    EXPECT_EQ(InstrumentByte(n), machine::ReadByte(Linear(current_instrument_ptr) + uint32_t(n))) << n;

  for (int i = 0; i < count + 2; ++i) Click(614, 93);
  RunEditor();
  EXPECT_EQ(current_instrument, 0);
  EXPECT_EQ(current_instrument_ptr, instrument_block_ptr);
  // More than 128 instruments: the driver gets the clock and the stop only.
  EXPECT_EQ(DriverLines("play").empty(), !GetParam().sounds);
  EXPECT_EQ(DriverLines("instruments").empty(), !GetParam().sounds);
  EXPECT_EQ(DriverLines("clock").size(), 1u);
  EXPECT_EQ(DriverLines("stop").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Songs, EditorSongSizeTest,
                         ::testing::Values(SongSize{0, true}, SongSize{1, true}, SongSize{2, true}, SongSize{128, true},
                                           SongSize{129, false}),
                         [](const ::testing::TestParamInfo<SongSize>& size_info) {
                           return std::to_string(size_info.param.count) + "_instruments";
                         });

}  // namespace
