// The instrument file formats, read and written in the process: each
// reader puts a hand-built file's fields where the song record has them,
// every written format gives back what it was given, and damaged files of
// every format are refused with the reason.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/bank_fixtures.h"
#include "tools/bank/bank_formats.h"
#include "tools/bank/bank_settings_lines.h"
#include "tools/bank/formats/second_voice.h"
#include "tools/bank/formats/short_names.h"

namespace {

struct Fixture {
  const char* path;  // the name (its extension) tells a file without signature
  FileBytes bytes;
};

std::vector<Fixture> Fixtures() {
  const Record a = SampleRecord(1), b = SampleRecord(2);
  Record with_midi = a;
  with_midi[12] = 3;
  FileBytes saved = SbiFile("", a);  // the header the editor's Save writes for "abc.sbi"
  const uint8_t header[] = {7, 'a', 'b', 'c', '.', 's', 'b', 'i', 0, 'K', 'e', 'l'};
  std::copy(std::begin(header), std::end(header), saved.begin() + 4);
  return {
      {"one.sbi", SbiFile("Bright Piano", with_midi)},
      {"saved.sbi", saved},
      {"bank.ibk", IbkFile({"piano", "organ"}, {a, b})},
      {"std.bnk", BnkFile({"zeta", "alpha"}, {a, b})},
      {"hmi.bnk", BnkFile({"snare"}, {b}, true, {50})},
      {"GENMIDI.OP2", Op2File({a, b})},
      {"apogee.tmb", TmbFile({a, b})},
      {"v1.wopl", WoplFile(1, {a, b})},
      {"v2.wopl", WoplFile(2, {a, b})},
      {"v3.wopl", WoplFile(3, {a, b})},
      {"one.opli", OpliFile({a, b})},
      {"four.sbi", Sbi4OpFile({a, b})},
      {"STD.SB", SbBankFile({a, b})},
      {"std.o3", O3BankFile({a, b})},
      {"timbres.ad", AilFile({a, b})},
      {"patches.op3", JunglevisionFile({a, b})},
      {"STRINGS.INS", AdlibInsFile({a, b})},
      {"early.ins", AdlibInsFile({a, b}, true)},
  };
}

// The fixture of that name; a test that names one the list lacks fails.
const Fixture* FixtureNamed(const std::vector<Fixture>& fixtures, const std::string& path) {
  const auto found =
      std::find_if(fixtures.begin(), fixtures.end(), [&](const Fixture& f) { return std::string(f.path) == path; });
  return found == fixtures.end() ? nullptr : &*found;
}

InstrumentBank Read(const Fixture& f, const BankFormat** format_out = nullptr) {
  const BankFormat& format = BankFormatOfFile(f.path, f.bytes);
  if (format_out) *format_out = &format;
  InstrumentBank bank;
  const std::string error = format.read(f.bytes, bank);
  EXPECT_EQ(error, "") << f.path;
  return bank;
}

bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

size_t Used(const InstrumentBank& bank) {
  return size_t(std::count_if(bank.instruments.begin(), bank.instruments.end(),
                              [](const BankInstrument& i) { return !i.empty; }));
}

TEST(BankFormats, EachReaderPutsTheFieldsWhereTheSongRecordHasThem) {
  const Record a = SampleRecord(1), b = SampleRecord(2);
  auto with = [](Record r, int byte, uint8_t value) {
    r[size_t(byte)] = value;
    return r;
  };
  struct Case {
    const char* path;
    size_t index;
    Record record;
    const char* name;
    int drum_key;        // -1: melodic
    const char* beyond;  // a field named beyond the record, or ""
  };
  const Case cases[] = {
      {"one.sbi", 0, with(a, 12, 3), "Bright Piano", -1, ""},
      {"saved.sbi", 0, a, "abc.sbi", -1, ""},
      {"bank.ibk", 1, b, "organ", -1, ""},
      // In the order of the data, not of the sorted names.
      {"std.bnk", 0, a, "zeta", -1, ""},
      {"std.bnk", 1, b, "alpha", -1, ""},
      // A melodic bank unless --drums says otherwise.
      {"hmi.bnk", 0, b, "snare", -1, "flag byte 50 (a drum's note, were it an HMI drum bank: --drums)"},
      {"GENMIDI.OP2", 0, with(a, 12, 5), "Piano One", -1, ""},
      {"GENMIDI.OP2", 1, a, "Piano OnA", -1, "second voice (operators 3-4, feedback byte 4, note offset -12)"},
      {"GENMIDI.OP2", 1, a, "Piano OnA", -1, "fine tune 2"},
      {"GENMIDI.OP2", 128, with(b, 13, 60), "Bass Drum", 35, ""},
      {"apogee.tmb", 0, with(a, 12, uint8_t(-12)), "", -1, "velocity offset 3"},
      {"apogee.tmb", 128 + 35, with(b, 13, 40), "", 35, ""},
      {"v1.wopl", 0, with(a, 12, uint8_t(-7)), "Lead", -1, ""},
      {"v2.wopl", 1, a, "Four", -1, "four-operator voice"},
      {"v3.wopl", 128 + 36, with(b, 13, 45), "Kick", 36, ""},
      {"one.opli", 0, with(a, 12, uint8_t(-7)), "Lead", -1, ""},
      {"four.sbi", 0, a, "Quad", -1, "four-operator voice (operators 3-4, feedback byte 4"},
      // The patch fields of the name field; behind Brass's registers a
      // silent voice's bytes the player never reads.
      {"STD.SB", 0, with(a, 12, 12), "Piano", -1, "fixed duration 5 hundredths of a second"},
      {"STD.SB", 1, with(b, 13, 60), "Brass", -1, "extra voice: the drum of key 37 sounds with it"},
      {"std.o3", 0, a, "Organ", -1, "four-operator voice (operators 3-4, feedback byte 4"},
      {"std.o3", 1, b, "Flute", -1, ""},
      {"timbres.ad", 0, with(a, 12, uint8_t(-12)), "", -1, ""},
      {"timbres.ad", 128 + 5, a, "", -1, "four-operator voice (operators 3-4, feedback byte 4"},
      {"timbres.ad", 256 + 36, with(b, 13, 40), "", 36, ""},
      {"patches.op3", 5, a, "", -1, ""},
      {"patches.op3", 6, a, "", -1, "four-operator voice (operators 3-4, feedback byte 4"},
      {"patches.op3", 128 + 36, with(b, 13, 40), "", 36, ""},
      {"STRINGS.INS", 0, a, "Strings", -1, ""},
      {"early.ins", 0, with(with(a, 8, 0), 9, 0), "", -1, ""},
  };
  const std::vector<Fixture> fixtures = Fixtures();
  for (const Case& c : cases) {
    const Fixture* f = FixtureNamed(fixtures, c.path);
    ASSERT_NE(f, nullptr) << c.path << " is no fixture";
    const InstrumentBank bank = Read(*f);
    ASSERT_LT(c.index, bank.instruments.size()) << c.path;
    const BankInstrument& got = bank.instruments[c.index];
    const std::string where = std::string(c.path) + " #" + std::to_string(c.index + 1);
    EXPECT_FALSE(got.empty) << where;
    EXPECT_EQ(Record(got.record), c.record) << where;
    EXPECT_EQ(got.name, c.name) << where;
    EXPECT_EQ(got.drum, c.drum_key >= 0) << where;
    EXPECT_EQ(got.drum_key, c.drum_key) << where;
    if (*c.beyond) {
      EXPECT_TRUE(Mentions(FieldsBeyondRecord(got), c.beyond)) << where;
    } else {
      EXPECT_TRUE(FieldsBeyondRecord(got).empty()) << where;
    }
  }
  // The sizes the formats give: fixed banks keep their unused entries.
  const struct {
    const char* path;
    size_t instruments;
  } kSizes[] = {
      {"one.sbi", 1},       {"saved.sbi", 1},    {"bank.ibk", 128}, {"std.bnk", 2},   {"hmi.bnk", 1},
      {"GENMIDI.OP2", 175}, {"apogee.tmb", 256}, {"v1.wopl", 256},  {"v2.wopl", 256}, {"v3.wopl", 256},
      {"one.opli", 1},      {"four.sbi", 1},     {"STD.SB", 128},   {"std.o3", 128},  {"timbres.ad", 384},
      {"patches.op3", 256}, {"STRINGS.INS", 1},  {"early.ins", 1},
  };
  for (const Fixture& f : fixtures) {
    const auto size = std::find_if(std::begin(kSizes), std::end(kSizes),
                                   [&](const auto& entry) { return std::string(entry.path) == f.path; });
    if (size == std::end(kSizes)) {
      ADD_FAILURE() << f.path << ": no size given for this fixture";
      continue;
    }
    EXPECT_EQ(Read(f).instruments.size(), size->instruments) << f.path;
  }
  const Fixture* named_banks = FixtureNamed(fixtures, "v2.wopl");
  ASSERT_NE(named_banks, nullptr);
  EXPECT_TRUE(Mentions(BankSettingLines(Read(*named_banks).settings), "\"Melodies\"")) << "a WOPL bank's name is named";
}

// What a written format keeps of an instrument; the rest it names as lost.
BankInstrument Kept(const BankFormat& format, BankInstrument in, size_t index) {
  const std::string name = format.name;
  // A BNK finds instruments by name: each has one.
  if (in.name.empty() && name == "bnk")
    in.name = "inst" + std::string(index < 9 ? "00" : index < 99 ? "0" : "") + std::to_string(index + 1);
  in.beyond_record.clear();
  if (name == "opli") in.drum_key = -1;  // a drum, but of no bank's key
  if (name != "wopl" && name != "op2" && name != "tmb" && name != "opli") {
    in.drum = false;
    in.drum_key = -1;
  }
  if (name == "bnk") std::fill(in.record.begin() + 11, in.record.end(), 0);
  if (name == "wopl" || name == "op2" || name == "tmb" || name == "opli")
    in.record[11] = in.record[14] = in.record[15] = 0;
  // A TMB keeps a melodic instrument's transpose and a drum's note in one
  // byte, and no names.
  if (name == "tmb") {
    in.record[in.drum ? 12 : 13] = 0;
    in.name.clear();
  }
  return in;
}

bool MelodicPastProgram128(const InstrumentBank& bank) {
  size_t melodic = 0;
  for (const BankInstrument& i : bank.instruments)
    if (!i.drum && melodic++ >= 128 && !i.empty) return true;
  return false;
}

size_t RoomForNames(const BankFormat& format) {
  const std::string name = format.name;
  return name == "ibk" || name == "bnk" ? 8 : name == "sbi" ? 31 : 32;
}

std::vector<BankInstrument> UsedOnly(const std::vector<BankInstrument>& all) {
  std::vector<BankInstrument> used;
  for (const BankInstrument& i : all)
    if (!i.empty) used.push_back(i);
  return used;
}

TEST(BankFormats, EveryWrittenFormatGivesBackItsInstrumentsAndItsOwnBytes) {
  for (const Fixture& source : Fixtures()) {
    const InstrumentBank read = Read(source);
    for (const BankFormat* format : AllBankFormats()) {
      if (!format->write) continue;
      const std::string where = std::string(source.path) + " as " + format->name;
      std::vector<BankInstrument> given = read.instruments;
      const bool one_instrument = std::string(format->name) == "sbi" || std::string(format->name) == "opli";
      if (one_instrument) given = {UsedOnly(given).front()};
      FileBytes written;
      std::vector<std::string> lost;
      const std::string error = WriteBank(*format, given, written, lost);
      if (std::string(format->name) == "ibk" && Used(read) > 128) {
        EXPECT_NE(error.find("holds 128 instruments"), std::string::npos) << where;
        continue;
      }
      // A General MIDI bank has no place for a second melodic bank.
      if ((std::string(format->name) == "op2" || std::string(format->name) == "tmb") && MelodicPastProgram128(read)) {
        EXPECT_NE(error.find("holds 128 melodic programs; instrument"), std::string::npos) << where << ": " << error;
        continue;
      }
      ASSERT_EQ(error, "") << where;
      InstrumentBank again;
      ASSERT_EQ(format->read(written, again), "") << where;
      const std::vector<BankInstrument> want = UsedOnly(given), got = UsedOnly(again.instruments);
      ASSERT_EQ(got.size(), want.size()) << where;
      for (size_t i = 0, g = 0; i < given.size(); ++i) {
        if (given[i].empty) continue;
        const BankInstrument expected = Kept(*format, given[i], i);
        const BankInstrument& back = got[g++];
        EXPECT_EQ(Record(back.record), Record(expected.record)) << where << " #" << i + 1;
        // A name that fits stays; a longer one keeps its start.
        const size_t room = RoomForNames(*format);
        if (expected.name.size() <= room) {
          EXPECT_EQ(back.name, expected.name) << where << " #" << i + 1;
        } else {
          // Cut, and where that meets another name, its end ~N (at most
          // four of its characters).
          EXPECT_LE(back.name.size(), room) << where << " #" << i + 1;
          const std::string start = back.name.substr(0, back.name.find('~'));
          EXPECT_GE(start.size() + 4, room) << where << " #" << i + 1 << ": " << back.name;
          EXPECT_EQ(expected.name.rfind(start, 0), 0u) << where << " #" << i + 1 << ": " << back.name;
        }
        EXPECT_EQ(back.drum_key, expected.drum_key) << where << " #" << i + 1;
        EXPECT_EQ(back.velocity_offset, format->keeps & kKeepsVelocityOffsets ? given[i].velocity_offset : 0)
            << where << " #" << i + 1;
        // A GENMIDI's voices have two operators: no place for operators 3-4.
        const bool second_kept = format->keeps & kKeepsSecondVoices &&
                                 !(given[i].second.four_operator && std::string(format->name) == "op2");
        EXPECT_EQ(back.second.sounds, second_kept && given[i].second.sounds) << where << " #" << i + 1;
      }
      // What was dropped is named: a drum's key, a transpose or a field
      // beyond the record.
      for (const BankInstrument& i : want) {
        const std::vector<std::string> fields = FieldsBeyondRecord(i, format->keeps);
        if (!fields.empty()) {
          EXPECT_TRUE(Mentions(lost, fields.front())) << where;
        }
        if (i.drum && !format->put_settings && std::string(format->name) != "op2" &&
            std::string(format->name) != "tmb") {
          EXPECT_TRUE(Mentions(lost, "a drum")) << where;
        }
        if (i.record[12] && std::string(format->name) == "bnk") {
          EXPECT_TRUE(Mentions(lost, "record byte 12")) << where;
        }
      }
      // The format's own file, read and written again, gives the same bytes.
      FileBytes rewritten;
      std::vector<std::string> lost_again;
      ASSERT_EQ(WriteBank(*format, again.instruments, rewritten, lost_again), "") << where;
      EXPECT_EQ(rewritten, written) << where;
      EXPECT_TRUE(lost_again.empty()) << where << ": " << (lost_again.empty() ? "" : lost_again.front());
    }
  }
}

TEST(BankFormats, DamagedFilesAreRefusedWithTheReason) {
  const Record a = SampleRecord(1);
  auto cut = [](FileBytes b, size_t size) {
    b.resize(size);
    return b;
  };
  auto poke = [](FileBytes b, size_t at, std::initializer_list<uint8_t> values) {
    std::copy(values.begin(), values.end(), b.begin() + long(at));
    return b;
  };
  const FileBytes bnk = BnkFile({"piano", "organ"}, {a, a});
  struct Case {
    const char* path;
    FileBytes bytes;
    const char* says;
  };
  const Case cases[] = {
      {"cut.sbi", cut(SbiFile("x", a), 51), "shorter than an SBI instrument"},
      {"cut.ibk", cut(IbkFile({"x"}, {a}), 3203), "shorter than an IBK bank"},
      {"cut.bnk", cut(bnk, 20), "shorter than a BNK header"},
      {"names.bnk", poke(bnk, 10, {0xFF, 0x7F}), "the list of 32767 names at byte 28 ends at byte 393232, beyond"},
      {"data.bnk", poke(bnk, 28, {0x40, 0x00}), "(data entry 64) ends at byte"},
      {"offset.bnk", poke(bnk, 16, {0xFF, 0xFF, 0xFF, 0xFF}), "beyond the end of the file"},
      {"cut.op2", cut(Op2File({a, a}), 11907), "shorter than a DMX OP2 bank"},
      {"cut.tmb", cut(TmbFile({a, a}), 3327), "shorter than a TMB bank"},
      {"cut.wopl", cut(WoplFile(3, {a, a}), 18), "shorter than a WOPL header"},
      {"banks.wopl", poke(WoplFile(3, {a, a}), 13, {0x7F, 0xFF}), "the names of 32768 banks ends at byte 1114131"},
      {"banks1.wopl", poke(WoplFile(1, {a, a}), 13, {0x00, 0x03}), "4 banks of 128 instruments ends at byte 31763"},
      {"meta.wopl", cut(WoplFile(2, {a, a}), 40), "the names of 2 banks ends at byte 87"},
      {"last.wopl", cut(WoplFile(1, {a, a}), 19 + 256 * 62 - 1), "2 banks of 128 instruments ends at byte 15891"},
      {"new.wopl", poke(WoplFile(3, {a, a}), 11, {4, 0}), "version 4, newer than the newest known (3)"},
      {"cut.opli", cut(OpliFile({a, a}), 75), "shorter than an OPLI instrument (76 bytes)"},
      {"cut4.sbi", cut(Sbi4OpFile({a, a}), 57), "shorter than a four-operator SBI (58 bytes)"},
      {"unended.ad", FileBytes{}, "the timbre list (no FFh FFh ending it) ends at byte 2"},
      {"length.ad", poke(AilFile({a, a}), 20, {15, 0}), "the timbre of entry 1 is 15 bytes long"},
      {"offset.ad", poke(AilFile({a, a}), 2, {0xFF, 0xFF}), "the timbre of entry 1 ends at byte"},
      {"program.ad", poke(AilFile({a, a}), 0, {200}), "names program 200 of bank 0, beyond MIDI's 0-127"},
      {"cut.o3", cut(O3BankFile({a, a}), 7679), "shorter than 128 records of 60 bytes"},
      {"cut.op3", cut(JunglevisionFile({a, a}), 39), "shorter than a Junglevision header (40 bytes)"},
      {"signature.op3", cut(JunglevisionFile({a, a}), 26), "file of 26 bytes is shorter than a Junglevision header"},
      {"last.op3", cut(JunglevisionFile({a, a}), 40 + 3 * 24 - 1), "3 instruments of 24 bytes ends at byte 112"},
      {"programs.op3", poke(JunglevisionFile({a, a}), 36, {127}),
       "the melodic instruments' programs 127-128 go past 127"},
      {"keys.op3", poke(JunglevisionFile({a, a}), 38, {128}), "the drums' keys 128-128 go past 127"},
      {"size.ins", cut(AdlibInsFile({a, a}), 78), "file of 78 bytes is not an AdLib instrument"},
      {"word.ins", poke(AdlibInsFile({a, a}), 0, {1}), "starts with 01 00, not the zero word"},
  };
  for (const Case& c : cases) {
    const BankFormat& format = BankFormatOfFile(c.path, c.bytes);
    InstrumentBank bank;
    const std::string error = format.read(c.bytes, bank);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.path;
  }
}

TEST(BankFormats, ANameFilledToTheEndOfItsFieldIsAWholeNameAndSpacesArePadding) {
  const Record a = SampleRecord(1);
  auto fill = [](FileBytes b, size_t at, const std::string& text) {
    std::copy(text.begin(), text.end(), b.begin() + long(at));
    return b;
  };
  // As real banks have them: GENMIDI names padded with spaces to 32 bytes,
  // IBK and BNK names of nine characters with no zero behind them.
  const std::string padded = "Acoustic Grand Piano" + std::string(12, ' ');
  struct Case {
    const char* path;
    FileBytes bytes;
    size_t index;
    const char* name;
  };
  const Case cases[] = {
      {"GENMIDI.OP2", fill(Op2File({a, a}), 8 + 175 * 36, padded), 0, "Acoustic Grand Piano"},
      {"full.op2", fill(Op2File({a, a}), 8 + 175 * 36 + 32, std::string(32, 'x')), 1,
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {"DRUMOPL.IBK", fill(IbkFile({"x"}, {a}), 4 + 2048, "BASSDRUM1"), 0, "BASSDRUM1"},
      {"nine.bnk", fill(BnkFile({"piano"}, {a}), 28 + 3, "PIANOGRAN"), 0, "PIANOGRAN"},
      {"spaces.bnk", fill(BnkFile({"piano"}, {a}), 28 + 3, "pia  "), 0, "pia"},
      {"full.sbi", fill(SbiFile("", a), 4, std::string(32, 'S')), 0, "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS"},
      {"inner.wopl", fill(WoplFile(1, {a, a}), 19, "Le d  "), 0, "Le d"},
  };
  for (const Case& c : cases) {
    const BankFormat& format = BankFormatOfFile(c.path, c.bytes);
    InstrumentBank bank;
    ASSERT_EQ(format.read(c.bytes, bank), "") << c.path;
    ASSERT_LT(c.index, bank.instruments.size()) << c.path;
    EXPECT_EQ(bank.instruments[c.index].name, c.name) << c.path;
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 11, bank.instruments[c.index].record.begin())) << c.path;
    EXPECT_TRUE(bank.notes.empty()) << c.path << ": nothing is lost, so nothing is said: " << bank.notes.front();
  }
}

TEST(BankFormats, NamesCutToTheirFieldStayUniqueAsABankFoundByNameNeedsThem) {
  std::vector<BankInstrument> instruments(7);
  const char* given[] = {
      "Acoustic Grand Piano", "Acoustic Bright Piano", "Acoustic", "ACOUSTIC BASS", "Bass", "", "Acoust~1"};
  for (size_t i = 0; i < instruments.size(); ++i) instruments[i].name = given[i];
  // The names that fit keep theirs, whatever stands before them; a cut one
  // that meets another in any case ends in ~N.
  const std::vector<std::string> want = {"Acoust~2", "Acoust~3", "Acoustic", "ACOUST~4", "Bass", "", "Acoust~1"};
  EXPECT_EQ(ShortNames(instruments, 8), want);
}

TEST(BankFormats, AWrittenBankChangesNothingSilently) {
  const Record a = SampleRecord(1), b = SampleRecord(2);
  // A BNK's waveform byte is cut to the chip's two bits like every other
  // field, and counted with them.
  FileBytes wide = BnkFile({"piano"}, {a});
  wide[28 + 12 + 28] = 0x24;
  wide[28 + 12 + 29] = 0x4C;
  InstrumentBank bnk;
  ASSERT_EQ((*BankFormatNamed("bnk")).read(wide, bnk), "");
  EXPECT_EQ(bnk.instruments[0].record[8], 0x00);
  EXPECT_EQ(bnk.instruments[0].record[9], 0x00);
  EXPECT_TRUE(Mentions(bnk.notes, "2 fields")) << (bnk.notes.empty() ? "" : bnk.notes.front());

  // A WOPL read and written again is the same file, bank names and MIDI
  // bank numbers (MSB and LSB each in its place), chip flags, volume model
  // and empty names included, and nothing is said to be lost.
  FileBytes wopl = WoplFile(3, {a, b});
  wopl[17] = 3;
  wopl[18] = 2;
  wopl[19 + 33] = 5;                                // melodic bank 1: MSB 5
  wopl[19 + 34 + 32] = 7;                           // percussion bank 1: LSB 7
  std::fill_n(wopl.begin() + 19 + 68, 4, 0);        // "Lead" has no name
  std::fill_n(wopl.begin() + 19 + 68 + 66, 66, 0);  // a blank in place of the four-operator instrument
  wopl[19 + 68 + 66 + 39] = 0x04;
  InstrumentBank read;
  ASSERT_EQ((*BankFormatNamed("wopl")).read(wopl, read), "");
  EXPECT_EQ(read.instruments[0].name, "");
  FileBytes written;
  std::vector<std::string> lost;
  ASSERT_EQ(WriteBank((*BankFormatNamed("wopl")), read, written, lost), "");
  EXPECT_EQ(written, wopl);
  EXPECT_TRUE(lost.empty()) << lost.front();
  // Where the settings have no place, each is named.
  FileBytes as_bnk;
  std::vector<std::string> bnk_lost;
  ASSERT_EQ(WriteBank((*BankFormatNamed("bnk")), read, as_bnk, bnk_lost), "");
  for (const char* part : {"chip flags 3 (deep tremolo, deep vibrato)", "volume model 2 (DMX)",
                           "melodic bank 1: \"Melodies\", MIDI bank 5/0", "percussion bank 1: \"\", MIDI bank 0/7"})
    EXPECT_TRUE(Mentions(bnk_lost, part)) << part;
}

}  // namespace

TEST(BankFormats, AnAdlibInstrumentsWordsAreCutToTheChipsBitsAndTheCutIsCounted) {
  const Record a = SampleRecord(1);
  FileBytes ins = AdlibInsFile({a});
  ins[2 + 2 * 8 + 1] = 0x01;  // the modulator's output level word: 100h above its value
  ins[54 + 1] = 0x80;         // the modulator's waveform word
  InstrumentBank bank;
  ASSERT_EQ(BankFormatOfFile("WIDE.INS", ins).read(ins, bank), "");
  ASSERT_EQ(bank.instruments.size(), 1u);
  EXPECT_EQ(Record(bank.instruments[0].record), a) << "only the low bits are read";
  EXPECT_TRUE(Mentions(bank.notes, "2 fields held values wider than the chip's")) << bank.notes.size();
}
