// Real instrument banks made by others, read as their players read them:
// Freedoom's GENMIDI lump (BSD-licensed, taken at test time from Debian's
// freedoom package) against a decoding of its bytes written here from the
// OP2 layout, field by field; the banks sbiload loads (std.sb, drums.sb,
// std.o3, drums.o3, GPL-2+, read at test time from Debian's alsa-tools
// package) against the record layout and the patch fields the player
// reads. Each is skipped where its package is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/bank_fixtures.h"
#include "tools/bank/bank_formats.h"
#include "tools/bank/format_conventions.h"
#include "tools/bank/formats/second_voice.h"
#include "tools/common/text_case.h"

namespace {

constexpr char kFreedoomWad[] = "/usr/share/games/doom/freedoom1.wad";
constexpr char kSbiloadBanks[] = "/usr/share/sounds/opl3/";

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

FileBytes ReadAt(std::ifstream& in, uint64_t at, size_t size) {
  FileBytes bytes(size);
  in.seekg(std::streamoff(at));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
  if (!in) bytes.clear();
  return bytes;
}

// A WAD: "IWAD" or "PWAD", the lump count and the directory's offset; the
// directory's entries are 16 bytes: offset, size, an 8-byte name.
FileBytes WadLump(const std::string& wad_path, const std::string& lump) {
  std::ifstream in(wad_path, std::ios::binary);
  const FileBytes header = ReadAt(in, 0, 12);
  if (header.size() != 12) return {};
  const FileBytes directory = ReadAt(in, Le32(&header[8]), 16 * size_t(Le32(&header[4])));
  for (size_t entry = 0; entry + 16 <= directory.size(); entry += 16) {
    std::string name(directory.begin() + long(entry + 8), directory.begin() + long(entry + 16));
    name.resize(std::min(name.find('\0'), name.size()));
    if (name == lump) return ReadAt(in, Le32(&directory[entry]), Le32(&directory[entry + 4]));
  }
  return {};
}

// Empty when the package is not installed; an installed WAD without its
// GENMIDI lump is a failure, not a skip.
FileBytes FreedoomGenmidi() {
  if (!std::filesystem::exists(kFreedoomWad)) return {};
  FileBytes lump = WadLump(kFreedoomWad, "GENMIDI");
  if (lump.empty()) ADD_FAILURE() << kFreedoomWad << " holds no GENMIDI lump that can be read";
  return lump;
}

// Where the OP2 layout keeps each register of a voice (16 bytes from the
// instrument's byte 4) and where a song's record has it.
struct VoiceField {
  const char* what;
  int voice_byte;
  int record_byte;
  uint8_t mask;
};
constexpr VoiceField kVoiceLayout[] = {
    {"modulator 20h", 0, 0, 0xFF},
    {"modulator 60h", 1, 4, 0xFF},
    {"modulator 80h", 2, 6, 0xFF},
    {"modulator E0h", 3, 8, 0xFF},
    {"modulator key scale", 4, 2, 0xC0},
    {"modulator level", 5, 2, 0x3F},
    {"feedback/connection C0h", 6, 10, 0xFF},
    {"carrier 20h", 7, 1, 0xFF},
    {"carrier 60h", 8, 5, 0xFF},
    {"carrier 80h", 9, 7, 0xFF},
    {"carrier E0h", 10, 9, 0xFF},
    {"carrier key scale", 11, 3, 0xC0},
    {"carrier level", 12, 3, 0x3F},
};

TEST(ToolBankRealFiles, FreedoomsGenmidiReadsAsTheOp2LayoutHasIt) {
  const FileBytes lump = FreedoomGenmidi();
  if (lump.empty()) GTEST_SKIP() << "Debian's freedoom package (" << kFreedoomWad << ") is not installed";
  ASSERT_EQ(lump.size(), 8u + 175 * 36 + 175 * 32);
  const BankFormat& format = BankFormatOfFile("GENMIDI.lmp", lump);
  ASSERT_STREQ(format.name, "op2") << "known by its signature, whatever the file is called";
  InstrumentBank bank;
  ASSERT_EQ(format.read(lump, bank), "");
  ASSERT_EQ(bank.instruments.size(), 175u);
  EXPECT_TRUE(bank.notes.empty());
  for (size_t i = 0; i < 175; ++i) {
    SCOPED_TRACE("instrument " + std::to_string(i + 1));
    const uint8_t* entry = &lump[8 + 36 * i];
    const uint8_t* voice = entry + 4;
    const uint16_t flags = uint16_t(entry[0] | entry[1] << 8);
    const BankInstrument& got = bank.instruments[i];
    for (const VoiceField& field : kVoiceLayout)
      EXPECT_EQ(got.record[size_t(field.record_byte)] & field.mask, voice[field.voice_byte] & field.mask) << field.what;
    const int16_t note_offset = int16_t(voice[14] | voice[15] << 8);
    EXPECT_EQ(int8_t(got.record[12]), note_offset);
    EXPECT_EQ(got.record[13], (flags & 1) ? entry[3] : 0) << "a fixed-pitch instrument's note";
    EXPECT_EQ(got.record[14], 0);
    EXPECT_EQ(got.record[15], 0);
    // Names: 32 bytes, NUL- or space-padded.
    std::string name(reinterpret_cast<const char*>(&lump[8 + 175 * 36 + 32 * i]), 32);
    name.resize(std::min(name.find('\0'), name.size()));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    EXPECT_EQ(got.name, name);
    EXPECT_FALSE(got.name.empty());
    EXPECT_FALSE(got.empty);
    EXPECT_EQ(got.drum, i >= 128);
    EXPECT_EQ(got.drum_key, i >= 128 ? int(35 + i - 128) : -1);
    // The second voice sounds only in a double-voice instrument; fine
    // tune only tunes that voice.
    bool second = false, fine_tune = false;
    for (const std::string& field : FieldsBeyondRecord(got)) {
      second = second || field.find("second voice") != std::string::npos;
      fine_tune = fine_tune || field.find("fine tune") != std::string::npos;
    }
    EXPECT_EQ(second, (flags & 4) != 0);
    EXPECT_FALSE(fine_tune && !(flags & 4));
  }
  EXPECT_EQ(bank.instruments[0].name, "Acoustic Grand Piano");
  EXPECT_EQ(bank.instruments[128].name, "Acoustic Bass Drum");
  EXPECT_EQ(bank.instruments[174].name, "Open Triangle");
}

TEST(ToolBankRealFiles, FreedoomsGenmidiAsABankOfShortNamesKeepsEachNameApart) {
  const FileBytes lump = FreedoomGenmidi();
  if (lump.empty()) GTEST_SKIP() << "Debian's freedoom package (" << kFreedoomWad << ") is not installed";
  InstrumentBank bank;
  ASSERT_EQ(BankFormatOfFile("GENMIDI.OP2", lump).read(lump, bank), "");
  for (const char* format : {"bnk", "ibk"}) {
    SCOPED_TRACE(format);
    std::vector<BankInstrument> melodic(bank.instruments.begin(), bank.instruments.begin() + 128);
    FileBytes written;
    std::vector<std::string> lost;
    ASSERT_EQ(WriteBank(*BankFormatNamed(format), melodic, written, lost), "");
    InstrumentBank again;
    ASSERT_EQ(BankFormatNamed(format)->read(written, again), "");
    std::set<std::string, tools::LessIgnoringCase> names;
    for (const BankInstrument& instrument : again.instruments) {
      if (instrument.empty) continue;
      EXPECT_TRUE(names.insert(instrument.name).second) << instrument.name << " twice";
    }
    EXPECT_EQ(names.size(), 128u);
  }
}

TEST(ToolBankRealFiles, FreedoomsGenmidiThroughAWoplAndBackIsTheSameLump) {
  const FileBytes lump = FreedoomGenmidi();
  if (lump.empty()) GTEST_SKIP() << "Debian's freedoom package (" << kFreedoomWad << ") is not installed";
  const BankFormat &op2 = *BankFormatNamed("op2"), &wopl = *BankFormatNamed("wopl");
  InstrumentBank bank;
  ASSERT_EQ(op2.read(lump, bank), "");
  FileBytes again;
  std::vector<std::string> lost;
  ASSERT_EQ(WriteBank(op2, bank, again, lost), "");
  EXPECT_EQ(again, lump) << "as a GENMIDI, byte for byte";
  EXPECT_TRUE(lost.empty()) << lost.front();

  // As OPL3 Bank Editor imports it: an octave up, DMX's volume model, each
  // double voice a pseudo four-operator instrument; and back.
  ApplyFormatConventions(op2, wopl, bank, lost);
  FileBytes as_wopl;
  ASSERT_EQ(WriteBank(wopl, bank, as_wopl, lost), "");
  EXPECT_TRUE(lost.empty()) << lost.front();
  InstrumentBank from_wopl;
  ASSERT_EQ(wopl.read(as_wopl, from_wopl), "");
  EXPECT_EQ(from_wopl.settings.volume_model, 2);
  for (size_t i = 0; i < 175; ++i) {
    const int16_t offset = int16_t(lump[8 + 36 * i + 4 + 14] | lump[8 + 36 * i + 4 + 15] << 8);
    const size_t at = i < 128 ? i : 128 + 35 + (i - 128);  // drums at their keys
    EXPECT_EQ(int8_t(from_wopl.instruments[at].record[12]), offset + 12) << "instrument " << i + 1;
    EXPECT_EQ(from_wopl.instruments[at].second.sounds, (lump[8 + 36 * i] & 4) != 0) << "instrument " << i + 1;
  }
  ApplyFormatConventions(wopl, op2, from_wopl, lost);
  FileBytes back;
  ASSERT_EQ(WriteBank(op2, from_wopl, back, lost), "");
  EXPECT_EQ(back, lump);
  EXPECT_TRUE(lost.empty()) << lost.front();
}

FileBytes WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return FileBytes(std::istreambuf_iterator<char>(in), {});
}

TEST(ToolBankRealFiles, SbiloadsBanksReadAsTheirPlayerReadsThem) {
  if (!std::filesystem::exists(std::string(kSbiloadBanks) + "std.sb"))
    GTEST_SKIP() << "Debian's alsa-tools package (" << kSbiloadBanks << ") is not installed";
  struct Bank {
    const char* file;
    size_t record_size;
    size_t used;
  };
  for (const Bank& b :
       {Bank{"std.sb", 52, 128}, Bank{"drums.sb", 52, 47}, Bank{"std.o3", 60, 128}, Bank{"drums.o3", 60, 47}}) {
    SCOPED_TRACE(b.file);
    const FileBytes bytes = WholeFile(std::string(kSbiloadBanks) + b.file);
    ASSERT_EQ(bytes.size(), 128 * b.record_size);
    InstrumentBank bank;
    ASSERT_EQ(BankFormatOfFile(b.file, bytes).read(bytes, bank), "");
    ASSERT_EQ(bank.instruments.size(), 128u);
    size_t used = 0;
    for (size_t i = 0; i < 128; ++i) {
      SCOPED_TRACE("record " + std::to_string(i + 1));
      // The record: a signature, a name field whose bytes 28 and 31 are
      // the transpose (64 none, 0 unset) and the fixed key, the registers.
      const uint8_t* r = &bytes[i * b.record_size];
      const BankInstrument& got = bank.instruments[i];
      if (std::all_of(r, r + 4, [](uint8_t x) { return x == 0; })) {
        EXPECT_TRUE(got.empty);
        continue;
      }
      ++used;
      const uint8_t* name = r + 4;
      Record expected{};
      std::copy_n(r + 36, 11, expected.begin());
      if (name[28]) expected[12] = uint8_t(name[28] - 64);
      expected[13] = name[31];
      EXPECT_EQ(Record(got.record), expected);
      std::string text(reinterpret_cast<const char*>(name), 25);
      text.resize(std::min(text.find('\0'), text.size()));
      while (!text.empty() && text.back() == ' ') text.pop_back();
      EXPECT_EQ(got.name, text);
      const bool four = std::string(reinterpret_cast<const char*>(r), 4) == "4OP\x1A";
      EXPECT_EQ(got.second.sounds, four);
      if (four) {
        EXPECT_TRUE(std::equal(r + 47, r + 58, got.second.record.begin()));
      }
    }
    EXPECT_EQ(used, b.used);
  }
  // A few records as the files hold them, read by eye from their bytes.
  struct Known {
    const char* file;
    size_t index;
    const char* name;
    int transpose;
    int fixed_key;
    const char* beyond;
  };
  const Known known[] = {
      {"std.sb", 0, "AcouGrandPiano", 12, 0, ""},
      {"std.sb", 47, "Timpany", 0, 0, "extra voice: program 128 sounds with it"},
      {"std.sb", 123, "Bird Tweet", 0, 60, ""},
      {"drums.sb", 35, "Ac Bass Drum", 0, 41, "fixed duration 5 hundredths of a second"},
      {"drums.sb", 38, "Acoustic Snare", 0, 59, "extra voice: the drum of key 37 sounds with it"},
      {"std.o3", 2, "Electric Grand Piano", 0, 0, "four-operator voice"},
      {"drums.o3", 38, "Acoustic Snare", 0, 43, "four-operator voice"},
  };
  for (const Known& k : known) {
    SCOPED_TRACE(std::string(k.file) + " #" + std::to_string(k.index + 1));
    const FileBytes bytes = WholeFile(std::string(kSbiloadBanks) + k.file);
    InstrumentBank bank;
    ASSERT_EQ(BankFormatOfFile(k.file, bytes).read(bytes, bank), "");
    const BankInstrument& got = bank.instruments[k.index];
    EXPECT_EQ(got.name, k.name);
    EXPECT_EQ(int8_t(got.record[12]), k.transpose);
    EXPECT_EQ(got.record[13], k.fixed_key);
    if (*k.beyond) {
      const std::vector<std::string> fields = FieldsBeyondRecord(got);
      EXPECT_TRUE(std::any_of(fields.begin(), fields.end(),
                              [&](const std::string& f) { return f.find(k.beyond) != std::string::npos; }));
    }
  }
}

}  // namespace
