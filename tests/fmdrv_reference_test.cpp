// The notes of the corpus songs against AdPlug's CMF player, both read
// off the register writes: each note-on as (tick, F-number, block) and
// whether it is a drum. AdPlug runs on a recording chip, we on our own
// driver with the chip's sound switched off (only the writes count).
//
// Differences allowed by design, each counted below:
// - Timing of the first group: our counter starts at the first delta and
//   the group runs when it falls below zero, one tick after AdPlug plays
//   it; every later group keeps the spacing. Our ticks are compared one
//   earlier.
// - Voice choice: AdPlug allocates voices its own way, so notes are
//   compared per tick as a multiset, not per voice.
// - Velocity and pitch bend: levels are not compared; neither player bends.
// - Keys below 24: AdPlug writes block 1 with half our F-number (the same
//   pitch); fine transposition (controllers 68h/69h): AdPlug tunes by v/256
//   semitone, we by ⌊v/4⌋/64, and a fine step down from C falls into the
//   octave beneath for us. These notes must agree in pitch, F × 2^block,
//   within 0.6 %.
// - AdPlug cuts a busy voice without keying it off, so such a note-on
//   shows no key-on edge in its writes; and AdPlug 2.3.3 turns a repeated
//   note-on of a sounding key into a note-off and back on at the next
//   note-off. Those notes are missing or moved on AdPlug's side: at most
//   3 % of the song's notes.
// - AdPlug 2.3.3 misreads 8n note-offs: it gets them as 9n k 0 (below).
#include <gtest/gtest.h>

#include <adplug/cmf.h>
#include <adplug/fprovide.h>
#include <adplug/opl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/adplug_song.h"
#include "tests/fmdrv_test_support.h"
#include "tests/machine_fixture.h"
#include "tests/song_corpus.h"

using namespace fmdrv_test;

namespace {

struct NoteOn {
  int64_t tick;
  uint16_t fnumber;
  uint8_t block;
  bool drum;
  double Pitch() const { return fnumber * double(1 << block); }
  auto Key() const { return std::tuple(tick, drum, fnumber, block); }
  bool operator<(const NoteOn& o) const { return Key() < o.Key(); }
};

// Turns register writes into note-ons: a key-on edge of B0h+v, or a rising
// drum bit of BDh in rhythm mode (frequency from the drum's voice).
class NoteExtractor {
 public:
  void Write(int64_t tick, uint16_t reg, uint8_t value) {
    if (reg >= 0x100) return;
    const uint8_t before = regs_[reg];
    regs_[reg] = value;
    if (reg >= 0xB0 && reg <= 0xB8 && (value & 0x20) && !(before & 0x20)) Add(tick, reg - 0xB0, false);
    if (reg == 0xBD && (value & 0x20)) {
      static const int kDrumVoice[5] = {7, 8, 8, 7, 6};  // bits 01h, 02h, 04h, 08h, 10h
      for (int bit = 0; bit < 5; ++bit)
        if ((value & ~before) & (1 << bit)) Add(tick, kDrumVoice[bit], true);
    }
  }
  std::vector<NoteOn> notes;

 private:
  void Add(int64_t tick, int voice, bool drum) {
    const uint8_t b0 = regs_[0xB0 + voice];
    notes.push_back({tick, uint16_t(((b0 & 3) << 8) | regs_[0xA0 + voice]), uint8_t((b0 >> 2) & 7), drum});
  }
  uint8_t regs_[256] = {};
};

class RecordingOpl : public Copl {
 public:
  void write(int reg, int val) override { extractor.Write(tick, uint16_t(reg), uint8_t(val)); }
  void init() override {}
  int64_t tick = 0;
  NoteExtractor extractor;
};

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] | (bytes[at + 1] << 8)); }

// AdPlug plays a group at each update and says when the next is due.
std::vector<NoteOn> AdPlugNotes(const std::filesystem::path& path, double ticks_per_second) {
  RecordingOpl opl;
  CcmfPlayer player(&opl);
  CProvider_Filesystem files;
  if (!player.load(path.string(), files)) return {};
  double ticks = 0;
  for (bool more = true; more && ticks < 1e6;) {
    opl.tick = std::llround(ticks);
    more = player.update();
    ticks += ticks_per_second / player.getrefresh();
  }
  return opl.extractor.notes;
}

// Our driver, handed the song the way the editor does it.
std::vector<NoteOn> DriverNotes(const std::vector<uint8_t>& song) {
  test::ResetTestMachine();
  DriverHarness h;
  h.driver.chip().set_sounding(false);
  NoteExtractor extractor;
  fmdrv::ResidentDriver& driver = h.driver;
  // Compared one tick earlier: see the first difference above.
  driver.chip().AddListener([&](uint64_t, uint16_t reg, uint8_t value) {
    extractor.Write(int64_t(driver.ticks_since_play()) - 1, reg, value);
  });
  PlaceAndStartCmf(driver, song);
  h.RenderUntilEnd(uint64_t(kRate) * 600);
  EXPECT_FALSE(driver.playing()) << "the song ends by itself";
  return extractor.notes;
}

struct Comparison {
  int exact = 0, same_pitch = 0, only_ours = 0, only_adplug = 0;
};

Comparison Compare(std::vector<NoteOn> ours, std::vector<NoteOn> theirs) {
  Comparison c;
  std::map<int64_t, std::vector<NoteOn>> our_ticks, their_ticks;
  for (const NoteOn& n : ours) our_ticks[n.tick].push_back(n);
  for (const NoteOn& n : theirs) their_ticks[n.tick].push_back(n);
  for (auto& [tick, mine] : our_ticks) {
    std::vector<NoteOn>& other = their_ticks[tick];
    for (auto it = mine.begin(); it != mine.end();) {
      auto same = std::find_if(other.begin(), other.end(), [&](const NoteOn& o) { return o.Key() == it->Key(); });
      if (same == other.end()) {
        ++it;
        continue;
      }
      other.erase(same);
      it = mine.erase(it);
      ++c.exact;
    }
    for (auto it = mine.begin(); it != mine.end();) {
      auto near = std::find_if(other.begin(), other.end(), [&](const NoteOn& o) {
        return o.drum == it->drum && std::abs(o.Pitch() - it->Pitch()) <= 0.006 * it->Pitch();
      });
      if (near == other.end()) {
        ++it;
        continue;
      }
      other.erase(near);
      it = mine.erase(it);
      ++c.same_pitch;
    }
    c.only_ours += int(mine.size());
  }
  for (auto& [tick, other] : their_ticks) c.only_adplug += int(other.size());
  return c;
}

struct Song {
  const char* file;
  int note_ons;
};

class ResidentDriverReference : public ::testing::TestWithParam<Song> {};

TEST_P(ResidentDriverReference, NotesMatchAdPlugsPlayer) {
  const std::filesystem::path path = std::filesystem::path(KLANGFORMER_CORPUS_DIR) / GetParam().file;
  if (!std::filesystem::exists(path)) GTEST_SKIP() << kNoCorpus;
  const std::vector<uint8_t> song = ReadFile(path);
  ASSERT_GE(song.size(), 0x28u);
  const std::vector<NoteOn> ours = DriverNotes(song);
  const std::filesystem::path fixed =
      std::filesystem::temp_directory_path() / ("fmdrv_reference_" + path.filename().string());
  {
    const std::vector<uint8_t> rewritten = WithNoteOffsAsZeroVelocity(song);
    std::ofstream(fixed, std::ios::binary)
        .write(reinterpret_cast<const char*>(rewritten.data()), long(rewritten.size()));
  }
  const std::vector<NoteOn> theirs = AdPlugNotes(fixed, WordAt(song, 0x0C));
  EXPECT_EQ(int(ours.size()), GetParam().note_ons) << "every note-on of the song strikes";
  const Comparison c = Compare(ours, theirs);
  const int allowed = GetParam().note_ons * 3 / 100;
  EXPECT_LE(c.only_ours, allowed);
  EXPECT_LE(c.only_adplug, allowed);
  EXPECT_GE(c.exact, GetParam().note_ons * 90 / 100) << "same tick, F-number and block";
  std::printf("%s: %zu ours, %zu AdPlug; %d exact, %d same pitch, %d only ours, %d only AdPlug\n", GetParam().file,
              ours.size(), theirs.size(), c.exact, c.same_pitch, c.only_ours, c.only_adplug);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ResidentDriverReference,
                         ::testing::Values(Song{"2.CMF", 2562}, Song{"SNDTRACK.CMF", 1952}, Song{"michaeld.cmf", 3073}),
                         [](const auto& param_info) {
                           std::string name = param_info.param.file;
                           name.erase(name.find('.'));
                           return name == "2" ? std::string("Song2") : name;
                         });

}  // namespace
