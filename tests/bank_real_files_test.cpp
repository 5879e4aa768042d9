// Real instrument banks made by others, read as their players read them:
// Freedoom's GENMIDI lump (BSD-licensed, taken at test time from Debian's
// freedoom package) against a decoding of its bytes written here from the
// OP2 layout, field by field. Skipped where the package is not installed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/bank_fixtures.h"
#include "tools/bank/bank_formats.h"
#include "tools/bank/format_conventions.h"
#include "tools/bank/formats/second_voice.h"
#include "tools/common/text_case.h"

namespace {

constexpr char kFreedoomWad[] = "/usr/share/games/doom/freedoom1.wad";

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

FileBytes FreedoomGenmidi() {
  if (!std::filesystem::exists(kFreedoomWad)) return {};
  return WadLump(kFreedoomWad, "GENMIDI");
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

}  // namespace
