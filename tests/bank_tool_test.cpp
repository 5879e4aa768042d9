// klangformer-bank run as the real tool: instruments out as SBI files and
// an IBK bank, SBI files back in, and the listing.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "klangformer_version.h"
#include "tests/bank_fixtures.h"
#include "tests/cmf_fixture.h"
#include "tests/run_binary.h"

namespace {

namespace fs = std::filesystem;

// Plain substring search, so the tests can pin the part of a long message or listing that matters.
// Where the exact text counts, they compare the whole output instead.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test gets a temporary folder of its own and runs the real binary in it. A test writes its
// input files there, runs the tool through Bank with bare file names, then reads the results back
// through Path.
class ToolBankTest : public ::testing::Test {
 protected:
  // The folder is new for each test, which is what lets tests count its entries or check that a
  // refused command left no output behind.
  void SetUp() override { directory_ = MakeTemporaryDirectory(); }
  void TearDown() override { fs::remove_all(directory_); }
  // The tool runs with directory_ as its working folder, so a bare name such as SMALL.CMF means
  // the file at Path("SMALL.CMF"). Messages then show the name as it was typed, and the exact
  // comparisons do not depend on where the temporary folder lies.
  ProgramRun Bank(const std::vector<std::string>& arguments) {
    return RunBinary(KLANGFORMER_BANK, arguments, directory_, {});
  }
  std::string Path(const std::string& name) const { return directory_ + "/" + name; }
  // Copies the bytes into the vector type WriteFileBytes takes, so the bank fixtures' FileBytes
  // can be written without a conversion in each test.
  void WriteBytes(const std::string& name, const FileBytes& bytes) {
    WriteFileBytes(Path(name), std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }
  // A song of count numbered instruments (instrument k's bytes are k*16+1..).
  void WriteSong(const std::string& name, int count) {
    // With the fixture's other values left alone, the instruments start at byte 28h and take 16
    // bytes each. Instrument 2 is therefore at 38h, the offset several tests below use directly.
    CmfFixture f;
    for (int k = 0; k < count; ++k) f.instruments.push_back(NumberedInstrument(k));
    const auto b = BuildCmf(f);
    WriteFileBytes(Path(name), std::vector<unsigned char>(b.begin(), b.end()));
  }
  std::string directory_;
};

TEST_F(ToolBankTest, ExtractThenImportEverySbiGivesTheSongBackByteForByte) {
  WriteSong("SMALL.CMF", 3);
  std::vector<std::string> songs{Path("SMALL.CMF")};
  // The corpus songs are optional: those present are tested as well, and without them the test
  // still runs on the small song it wrote itself.
  for (const char* name : {"2.CMF", "SNDTRACK.CMF", "michaeld.cmf"})
    if (fs::exists(fs::path(KLANGFORMER_CORPUS_DIR) / name))
      songs.push_back(KLANGFORMER_CORPUS_DIR "/" + std::string(name));
  for (const std::string& song : songs) {
    // The songs share one folder name, so it is emptied first; the files imported below can then
    // only come from this song's extraction.
    fs::remove_all(Path("sbi"));
    ProgramRun extract = Bank({"extract", song, "sbi"});
    ASSERT_EQ(extract.exit_code, 0) << song << ": " << extract.errors;
    const auto original = ReadFileBytes(song);
    fs::copy_file(song, Path("copy.cmf"), fs::copy_options::overwrite_existing);
    // copy_file carries the permissions over as well. A read-only corpus song would give a
    // read-only copy, which the test could not overwrite with the scrambled bytes.
    fs::permissions(Path("copy.cmf"), fs::perms::owner_read | fs::perms::owner_write);
    // Scrambled first, so that only the imports can bring the bytes back.
    auto scrambled = original;
    // The instrument block's offset is the little-endian word at header bytes 6-7. Real songs may
    // put the block elsewhere than 28h, so it is read from the song, as is the instrument count at
    // 24h.
    const size_t block = size_t(original[6] | original[7] << 8);
    const int count = original[0x24];
    // Import replaces only the first 14 bytes of an instrument, so bytes 14 and 15 stay as they
    // are; scrambled, they could never come back. XOR with a value other than zero changes each
    // byte it touches, so an import that did nothing would be noticed. With the block at 40 and 3
    // instruments, i runs from 40 to 87.
    for (size_t i = block; i < block + 16 * size_t(count); ++i)
      if ((i - block) % 16 < 14) scrambled[i] ^= 0x5A;
    WriteFileBytes(Path("copy.cmf"), scrambled);
    // Instruments count from 1 and the file names carry the number in three digits, so n = 2 reads
    // inst002.sbi. Each import works in place on the result of the one before, and the song is
    // whole again only after the last.
    for (int n = 1; n <= count; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "inst%03d.sbi", n);
      ProgramRun import = Bank({"import", "copy.cmf", std::to_string(n), "sbi/" + std::string(name), "--in-place"});
      ASSERT_EQ(import.exit_code, 0) << song << " " << n << ": " << import.errors;
    }
    // Comparing the whole file also shows that the imports left the header, the music and bytes
    // 14-15 of each instrument untouched.
    EXPECT_EQ(ReadFileBytes(Path("copy.cmf")), original) << song;
  }
}

TEST_F(ToolBankTest, ExtractedSbiCarriesAPlainNameAndTheInstrument) {
  WriteSong("SMALL.CMF", 2);
  ASSERT_EQ(Bank({"extract", "SMALL.CMF", "out"}).exit_code, 0);
  const auto sbi = ReadFileBytes(Path("out/inst002.sbi"));
  // An SBI file here is 4 bytes of signature, a 32-byte name field and the 16-byte instrument: 4 +
  // 32 + 16 = 52.
  ASSERT_EQ(sbi.size(), 52u);
  // The name as other readers of SBI files read the field: text, NUL-padded.
  std::vector<unsigned char> expected = {0x53, 0x42, 0x49, 0x1A, 'i', 'n', 's', 't', '0', '0', '2'};
  // Fills the rest of the name field with NULs up to byte 35, so that the instrument's bytes start
  // at 36.
  expected.resize(36, 0);
  // All 16 bytes are extracted, also the last two, which an import does not take.
  for (uint8_t b : NumberedInstrument(1)) expected.push_back(b);
  EXPECT_EQ(sbi, expected);
  EXPECT_FALSE(fs::exists(Path("out/inst003.sbi")));
}

TEST_F(ToolBankTest, ImportChangesExactlyFourteenBytesOfItsInstrument) {
  WriteSong("SMALL.CMF", 3);
  std::vector<unsigned char> sbi = {0x53, 0x42, 0x49, 0x1A};
  // The name field is filled with 11h rather than zeros, so a read from the wrong place in the
  // file would show up in the song.
  sbi.resize(36, 0x11);
  for (int i = 0; i < 16; ++i) sbi.push_back(uint8_t(0xA0 + i));
  sbi.push_back(0x77);  // longer than 52 bytes: still an SBI
  WriteFileBytes(Path("new.sbi"), sbi);
  ProgramRun run = Bank({"import", "SMALL.CMF", "2", "new.sbi", "-o", "OUT.CMF"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const auto before = ReadFileBytes(Path("SMALL.CMF"));
  const auto after = ReadFileBytes(Path("OUT.CMF"));
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    // Instrument 2 starts at 28h + 16 = 38h. Byte 38h must become sbi[36], A0h, and byte 45h
    // sbi[49], ADh; bytes 46h-47h are the instrument's last two and keep their old values.
    const bool taken = i >= 0x38 && i < 0x38 + 14;
    EXPECT_EQ(after[i], taken ? sbi[36 + (i - 0x38)] : before[i]) << "byte " << i;
    changed += after[i] != before[i];
  }
  // The loop alone would also pass for a byte whose old and new values happened to agree.
  // Instrument 2 holds 11h to 20h and the new sound A0h upwards, so all 14 taken bytes must differ
  // and the count has to be exact.
  EXPECT_EQ(changed, 14);
  EXPECT_EQ(ReadFileBytes(Path("SMALL.CMF")), before) << "-o leaves the song alone";
}

TEST_F(ToolBankTest, TheIbkBankOfASmallSong) {
  WriteSong("SMALL.CMF", 2);
  ProgramRun run = Bank({"export", "SMALL.CMF", "bank.ibk"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // The bank has a fixed size whatever the song holds: 4 bytes of signature, 128 records of 16
  // bytes and 128 names of 9 bytes, 4 + 2048 + 1152 = 3204. The entries the song does not fill
  // stay zero.
  std::vector<unsigned char> expected(3204, 0);
  expected[0] = 'I', expected[1] = 'B', expected[2] = 'K', expected[3] = 0x1A;
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < 16; ++i) expected[4 + 16 * k + i] = NumberedInstrument(k)[size_t(i)];
    const std::string name = "inst00" + std::to_string(k + 1);
    // The names follow the records, at 4 + 2048 = 2052, in slots of 9 bytes. "inst001" takes 7 of
    // them and leaves two NULs.
    for (size_t i = 0; i < name.size(); ++i) expected[4 + 2048 + 9 * k + i] = uint8_t(name[i]);
  }
  EXPECT_EQ(ReadFileBytes(Path("bank.ibk")), expected);
}

TEST_F(ToolBankTest, ListDecodesEveryField) {
  CmfFixture f;
  // Modulator: tremolo, sustaining, multiplier 5; scaling 2, level 40;
  // attack 12, decay 3; sustain 9, release 6; waveform 3. Carrier: all
  // zero. Feedback 5, additive; MIDI 42 and 60.
  f.instruments = {{0xA5, 0x00, 0xA8, 0x00, 0xC3, 0x00, 0x96, 0x00, 0x03, 0x00, 0x0B, 0x00, 42, 60, 0, 0}};
  const auto b = BuildCmf(f);
  WriteFileBytes(Path("ONE.CMF"), std::vector<unsigned char>(b.begin(), b.end()));
  // As the editor's screen shows it: Volumen and the envelope sliders
  // upside down, the carrier first.
  ProgramRun editor = Bank({"list", "ONE.CMF"});
  ASSERT_EQ(editor.exit_code, 0) << editor.errors;
  // The sliders are the register value taken from its maximum: level 40 shows as Volumen 63 - 40 =
  // 23, attack 12 as 15 - 12 = 3, decay 3 as 12. The carrier's zeros therefore show as 63 and 15.
  // The connection bit of 0Bh is set, which is additive, so FM is off. The music follows the
  // single instrument: 28h + 16 = 38h.
  EXPECT_EQ(
      editor.output,
      "ONE.CMF: 1 instrument, clock 96 ticks per second, instruments at offset 0028h, music at offset 0038h\n"
      "instrument 1: A5 00 A8 00 C3 00 96 00 03 00 0B 00 2A 3C 00 00\n"
      "  Carrier:   Frequenz 0 Volumen 63 Attack 15 Decay 15 Sustain 15 Release 15 Scale 0 Wave-Dist 0 Tremolo off "
      "Vibrato off Sustain off Keytime off\n"
      "  Modulator: Frequenz 5 Volumen 23 Attack 3 Decay 12 Sustain 6 Release 9 Scale 2 Wave-Dist 3 Tremolo on "
      "Vibrato off Sustain on Keytime off\n"
      "  FM off Feedback 5 midi-instr 42 midi-note 60\n");
  // The JSON listing uses the same upside-down values and the same field names as the text. Its
  // switches are booleans in an object of their own, which keeps the switch "Sustain" apart from
  // the slider "Sustain".
  ProgramRun editor_json = Bank({"list", "ONE.CMF", "--json"});
  EXPECT_TRUE(
      Has(editor_json.output,
          "\"modulator\": {\"Frequenz\": 5, \"Volumen\": 23, \"Attack\": 3, \"Decay\": 12, \"Sustain\": 6, "
          "\"Release\": 9, \"Scale\": 2, \"Wave-Dist\": 3, \"switches\": {\"Tremolo\": true, \"Vibrato\": false, "
          "\"Sustain\": true, \"Keytime\": false}}, \"FM\": false, \"Feedback\": 5, \"midi-instr\": 42, "
          "\"midi-note\": 60}"))
      << editor_json.output;

  // --raw: the register fields as the chip takes them.
  ProgramRun text = Bank({"list", "ONE.CMF", "--raw"});
  ASSERT_EQ(text.exit_code, 0) << text.errors;
  // With --raw nothing is turned over: byte A8h gives scaling 2 and level 40, C3h attack 12 and
  // decay 3, 96h sustain 9 and release 6.
  for (const char* part :
       {"1 instrument, clock 96 ticks per second, instruments at offset 0028h, music at offset 0038h",
        "instrument 1: A5 00 A8 00 C3 00 96 00 03 00 0B 00 2A 3C 00 00",
        "modulator: multiplier 5 level 40 attack 12 decay 3 sustain 9 release 6 scaling 2 waveform 3 tremolo on "
        "vibrato off sustaining on keytime off",
        "feedback 5 connection additive midi-instr 42 midi-note 60"})
    EXPECT_NE(text.output.find(part), std::string::npos) << part << "\n" << text.output;
  // --json and --raw combine: the key names change along with the values, and offsets are decimal,
  // so music_offset 56 is the 0038h of the text listing.
  ProgramRun json = Bank({"list", "ONE.CMF", "--json", "--raw"});
  ASSERT_EQ(json.exit_code, 0) << json.errors;
  for (const char* part :
       {"\"instrument_count\": 1", "\"music_offset\": 56",
        "\"modulator\": {\"multiplier\": 5, \"level\": 40, \"attack\": 12, \"decay\": 3, "
        "\"sustain\": 9, \"release\": 6, \"scaling\": 2, \"waveform\": 3, \"tremolo\": true",
        "\"feedback\": 5, \"connection\": \"additive\", \"midi_instrument\": 42, \"midi_note\": 60}"})
    EXPECT_NE(json.output.find(part), std::string::npos) << part << "\n" << json.output;
}

TEST_F(ToolBankTest, OutputsWithTheLongestNamesAFolderTakes) {
  WriteSong("SMALL.CMF", 2);
  std::vector<unsigned char> sbi = {0x53, 0x42, 0x49, 0x1A};
  sbi.resize(52, 0);
  WriteFileBytes(Path("x.sbi"), sbi);
  std::string accented;  // two bytes a letter: the temporary name is cut between letters
  for (int i = 0; i < 125; ++i) accented += "\xC3\xA4";
  // The names are 252, 255 and 254 bytes long. A temporary name made by adding to any of them
  // could pass the 255 bytes a name may have, and cutting the last at an odd byte would split a
  // letter.
  for (const std::string& name : {std::string(248, 'b') + ".cmf", std::string(251, 'c') + ".cmf", accented + ".cmf"}) {
    ASSERT_LE(name.size(), 255u);
    ProgramRun run = Bank({"import", "SMALL.CMF", "1", "x.sbi", "-o", name});
    EXPECT_EQ(run.exit_code, 0) << name.size() << " bytes: " << run.errors;
    // The second import replaces the file just written, so both ways of writing, to a new name and
    // in place, meet the long name.
    ProgramRun again = Bank({"import", name, "2", "x.sbi", "--in-place"});
    EXPECT_EQ(again.exit_code, 0) << name.size() << " bytes: " << again.errors;
    EXPECT_EQ(ReadFileBytes(Path(name)).size(), ReadFileBytes(Path("SMALL.CMF")).size()) << name.size() << " bytes";
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(directory_)) left.push_back(entry.path().filename().string());
  // The five are SMALL.CMF, x.sbi and the three outputs.
  EXPECT_EQ(left.size(), 5u) << "no temporary file stays";
}

// Run as root on a song of another user's, --in-place gives the new song
// back to that user; a user who may not give files away gets a warning.
TEST_F(ToolBankTest, InPlaceKeepsTheSongsOwnerWherePermitted) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  WriteSong("SONG.CMF", 2);
  WriteBytes("new.sbi", SbiFile("new", SampleRecord(7)));
  // The ids are plain numbers and need no account on the machine. The mode 0640 set next is
  // checked too, since a replacement file would otherwise come with the mode it was created with.
  ASSERT_EQ(::chown(Path("SONG.CMF").c_str(), 1000, 1000), 0);
  ::chmod(Path("SONG.CMF").c_str(), 0640);
  ProgramRun run = Bank({"import", "SONG.CMF", "2", "new.sbi", "--in-place"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // Root can give the file back, so the warning that the second half expects must not appear here.
  EXPECT_EQ(run.errors, "");
  struct stat status {};
  ASSERT_EQ(::stat(Path("SONG.CMF").c_str(), &status), 0);
  EXPECT_EQ(std::make_pair(status.st_uid, status.st_gid), std::make_pair(uid_t(1000), gid_t(1000)));
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // By now the root half has run and its checks count; only the second half is skipped. Opening
  // the folder to everyone afterwards lets user 1001 create and replace files in it.
  if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to run the tool as another user";
  ::chmod(directory_.c_str(), 0777);
  ::chmod(Path("SONG.CMF").c_str(), 0666);
  // User 1001 may replace the song because the folder is writable, but may not give the new file
  // to user 1000. The tool treats this as a warning and exits with 0: the import is done, and the
  // song now belongs to 1001.
  ProgramRun other = RunBinary("/usr/bin/setpriv",
                               {"--reuid=1001", "--regid=1001", "--clear-groups", KLANGFORMER_BANK, "import",
                                "SONG.CMF", "1", "new.sbi", "--in-place"},
                               directory_, {});
  ASSERT_EQ(other.exit_code, 0) << other.errors;
  EXPECT_EQ(other.errors,
            "klangformer-bank: warning: SONG.CMF: replaced, but its owner 1000:1000 could not be kept (Operation not "
            "permitted)\n");
  ASSERT_EQ(::stat(Path("SONG.CMF").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 1001u);
}

TEST_F(ToolBankTest, InPlaceThroughALinkReplacesTheSongWhereItLies) {
  fs::create_directory(Path("music"));
  WriteSong("music/SONG.CMF", 2);
  // A relative link is resolved from the folder the link lies in, not from where the tool was
  // started.
  fs::create_symlink("music/SONG.CMF", Path("link.cmf"));
  fs::create_symlink("link.cmf", Path("link2.cmf"));  // a link to a link
  std::vector<unsigned char> sbi = {0x53, 0x42, 0x49, 0x1A};
  sbi.resize(36, 0);
  // The first resize fills the name field up to byte 35 with zeros, the second only adds bytes
  // 36-51, so the instrument is all EEh.
  sbi.resize(52, 0xEE);
  WriteFileBytes(Path("new.sbi"), sbi);
  fs::permissions(Path("music/SONG.CMF"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ProgramRun run = Bank({"import", "link2.cmf", "2", "new.sbi", "--in-place"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // Messages name the song as the user gave it, by its link, not by the path it leads to.
  EXPECT_NE(run.output.find("link2.cmf: instrument 2 taken from new.sbi"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::is_symlink(Path("link.cmf")));
  EXPECT_TRUE(fs::is_symlink(Path("link2.cmf")));
  EXPECT_EQ(fs::read_symlink(Path("link.cmf")), "music/SONG.CMF");
  const auto song = ReadFileBytes(Path("music/SONG.CMF"));
  ASSERT_GE(song.size(), 0x38u + 14);
  EXPECT_EQ(song[0x38], 0xEE) << "the song the link names took the sound";
  // The mode 0640 was set on the song itself, so this shows that the replacement took it over from
  // there.
  EXPECT_EQ(fs::status(Path("music/SONG.CMF")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Only the song may be in its folder, and the top folder may hold only music, the two links and
  // new.sbi. A temporary file left in either place would raise a count.
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("music")), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 4);
}

// A name that is not UTF-8 is given as the Latin-1 reading of its bytes,
// flagged, so that distinct names stay distinct and their bytes can be had
// back.
TEST_F(ToolBankTest, TheJsonListingOfAnyFileNameIsValidUtf8AndKeepsItsBytes) {
  // json is the text expected right after the "file" key. For a valid name it runs on into the
  // next key, which shows that no file_latin1 flag stands between them.
  struct Name {
    std::string file, json;
  };
  const std::string latin1 = ", \"file_latin1\": true";
  // In the Latin-1 reading each byte becomes the character of that number: FFh is U+00FF, written
  // C3 BF in UTF-8. The first two names hold the same bytes in another order, and a common
  // replacement character would make them equal. The two café names do give the same text, and
  // there only the flag tells them apart.
  const Name names[] = {
      {"\xFF\xFE.cmf", "\"\xC3\xBF\xC3\xBE.cmf\"" + latin1},
      {"\xFE\xFF.cmf", "\"\xC3\xBE\xC3\xBF.cmf\"" + latin1},
      {"caf\xC3\xA9.cmf", "\"caf\xC3\xA9.cmf\", \"instrument_count\""},
      {"caf\xE9.cmf", "\"caf\xC3\xA9.cmf\"" + latin1},                    // the same name in Latin-1
      {"\xED\xA0\x80.cmf", "\"\xC3\xAD\xC2\xA0\xC2\x80.cmf\"" + latin1},  // a surrogate is no character
      {"\xC0\xAF.cmf", "\"\xC3\x80\xC2\xAF.cmf\"" + latin1},              // nor an overlong '/'
      {"\xE2\x82.cmf", "\"\xC3\xA2\xC2\x82.cmf\"" + latin1},              // a sequence cut short
      {"a\"b\\c\x01.cmf", "\"a\\\"b\\\\c\\u0001.cmf\", \"instrument_count\""},
  };
  for (const Name& name : names) {
    WriteSong(name.file, 1);
    ProgramRun run = Bank({"list", name.file, "--json"});
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    // The 9 is the length of {"file": with its space, so the comparison covers the start of the
    // output up to the end of the expected text.
    EXPECT_EQ(run.output.substr(0, 9 + name.json.size()), "{\"file\": " + name.json) << run.output.substr(0, 40);
  }
}

TEST(ToolVersions, BothToolsSayTheProjectsVersion) {
  const std::string directory = MakeTemporaryDirectory();
  for (const auto& [binary, name] :
       {std::pair{KLANGFORMER_BANK, "klangformer-bank"}, {KLANGFORMER_RENDER, "klangformer-render"}}) {
    const ProgramRun run = RunBinary(binary, {"--version"}, directory, {});
    // EXPECT and not ASSERT in this loop: an ASSERT would leave the test before the folder is
    // removed, and this test has no fixture to do it.
    EXPECT_EQ(run.exit_code, 0) << name << run.errors;
    EXPECT_EQ(run.output, std::string(name) + " " + kKlangformerVersion + "\n");
    EXPECT_EQ(run.errors, "");
  }
  fs::remove_all(directory);
}

// A file whose name starts with "-" is reached after "--", by both tools;
// before it, the name is an unknown option.
TEST_F(ToolBankTest, BothToolsTakeNamesThatStartWithADashAfterADoubleDash) {
  WriteSong("-song.cmf", 2);
  ProgramRun refused = Bank({"list", "-song.cmf"});
  // The exit codes differ by kind: 2 for a command line the tool cannot accept, 1 for a file it
  // cannot use, as with the missing file "--help" further down.
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_TRUE(Has(refused.errors, "unknown option -song.cmf")) << refused.errors;
  ProgramRun listed = Bank({"list", "--json", "--", "-song.cmf"});
  ASSERT_EQ(listed.exit_code, 0) << listed.errors;
  EXPECT_TRUE(Has(listed.output, "\"file\": \"-song.cmf\"")) << listed.output.substr(0, 200);
  ProgramRun extracted = Bank({"extract", "--force", "--", "-song.cmf", "-out"});
  ASSERT_EQ(extracted.exit_code, 0) << extracted.errors;
  EXPECT_TRUE(fs::exists(Path("-out/inst002.sbi")));
  // -o takes the next argument as its value even when that starts with a dash; only the names that
  // stand alone need the "--" before them.
  ProgramRun imported = Bank({"import", "-o", "-new.cmf", "--", "-song.cmf", "1", "-out/inst002.sbi"});
  ASSERT_EQ(imported.exit_code, 0) << imported.errors;
  EXPECT_TRUE(fs::exists(Path("-new.cmf")));
  ProgramRun not_help = Bank({"list", "--", "--help"});
  EXPECT_EQ(not_help.exit_code, 1) << "after \"--\" --help is a file's name";
  EXPECT_TRUE(Has(not_help.errors, "--help: No such file or directory")) << not_help.errors;

  // The renderer is asked for a tenth of a second only, since the test is about its names and not
  // its sound.
  ProgramRun rendered =
      RunBinary(KLANGFORMER_RENDER, {"--seconds", "0.1", "--", "-song.cmf", "-song.wav"}, directory_, {});
  ASSERT_EQ(rendered.exit_code, 0) << rendered.errors;
  EXPECT_TRUE(fs::exists(Path("-song.wav")));
}

TEST_F(ToolBankTest, EverySubCommandHasHelp) {
  for (const char* command : {"list", "extract", "export", "import"}) {
    ProgramRun run = Bank({command, "--help"});
    EXPECT_EQ(run.exit_code, 0) << command;
    EXPECT_NE(run.output.find(std::string("usage: klangformer-bank ") + command), std::string::npos) << run.output;
  }
}

}  // namespace

TEST_F(ToolBankTest, ListShowsABankWithItsFormatItsBytes48To49AndWhatTheRecordCannotHold) {
  // The bank lists all 175 of its entries, 128 programs and then 47 drums, so instrument 129 is
  // the first drum, that of key 35.
  WriteBytes("GENMIDI.OP2", Op2File({SampleRecord(1), SampleRecord(2)}));
  ProgramRun text = Bank({"list", "GENMIDI.OP2"});
  ASSERT_EQ(text.exit_code, 0) << text.errors;
  for (const char* part : {"GENMIDI.OP2: DMX OPL-2 bank (GENMIDI.OP2), 175 instruments",
                           "bytes 48-49 (record bytes 12-13, a song's midi-instr and midi-note): byte 12: the first "
                           "voice's note offset",
                           "instrument 1 \"Piano One\": 91 64 45 88 F1 22 26 A7 01 02 03 00 05 00 00 00",
                           "  beyond the record: second voice (operators 3-4, feedback byte 4, note offset -12)",
                           "instrument 129 \"Bass Drum\":", "  drum for key 35"})
    EXPECT_TRUE(Has(text.output, part)) << part << "\n" << text.output.substr(0, 2000);
  ProgramRun json = Bank({"list", "GENMIDI.OP2", "--json"});
  ASSERT_EQ(json.exit_code, 0) << json.errors;
  for (const char* part :
       {"\"format\": \"op2\"",
        "\"number\": 129, \"name\": \"Bass Drum\", \"empty\": false, "
        "\"drum\": true, \"drum_key\": 35",
        "\"beyond_record\": [\"second voice (operators 3-4, feedback byte 4, note offset -12)\", \"fine tune 2"})
    EXPECT_TRUE(Has(json.output, part)) << part;

  // An IBK has no mark for unused entries in its count, so the listing gives the full 128 and says
  // how many it left out.
  WriteBytes("bank.ibk", IbkFile({"piano"}, {SampleRecord(1)}));
  ProgramRun ibk = Bank({"list", "bank.ibk"});
  EXPECT_TRUE(Has(ibk.output, "128 instruments (127 unused entries not shown)")) << ibk.output;
  EXPECT_TRUE(Has(ibk.output, "transpose and percussion note")) << ibk.output;
}

TEST_F(ToolBankTest, ConvertWritesTheFormatTheNameOrToAsksForAndNamesWhatItDrops) {
  WriteBytes("GENMIDI.OP2", Op2File({SampleRecord(1), SampleRecord(2)}));
  ProgramRun wopl = Bank({"convert", "GENMIDI.OP2", "gm.wopl"});
  ASSERT_EQ(wopl.exit_code, 0) << wopl.errors;
  // Of the bank's 175 entries only the 3 that are filled in count as instruments written.
  EXPECT_TRUE(Has(wopl.output, "3 instruments written to gm.wopl (OPL3 Bank Editor bank (WOPL))")) << wopl.output;
  EXPECT_EQ(wopl.errors, "") << "a WOPL keeps all of a GENMIDI";
  // As OPL3 Bank Editor imports a GENMIDI: note offsets an octave up, DMX's
  // volume model, a double voice as a pseudo four-operator instrument.
  ProgramRun listed = Bank({"list", "gm.wopl"});
  // The octave shows in byte 12: the note offset 5 becomes 5 + 12 = 17, which is 11h, and the
  // second voice's -12 becomes 0. The drum's byte 13, 3Ch, is its fixed note 60 and does not move.
  for (const char* part :
       {"note: volume model 2 (DMX)", "\"Piano One\": 91 64 45 88 F1 22 26 A7 01 02 03 00 11 00 00 00",
        "  beyond the record: second voice (operators 3-4, feedback byte 4, note offset 0)",
        "\"Bass Drum\": 92 65 4A 8F F2 32 27 B7 02 03 04 00 0C 3C 00 00", "drum for key 35"})
    EXPECT_TRUE(Has(listed.output, part)) << part << "\n" << listed.output;
  // A single OPLI instrument takes its note offset as a WOPL's entry does.
  ProgramRun opli = Bank({"convert", "GENMIDI.OP2:piano one", "one.opli"});
  // A name after the colon picks one instrument and is matched without regard to case: "piano one"
  // finds "Piano One".
  ASSERT_EQ(opli.exit_code, 0) << opli.errors;
  EXPECT_TRUE(Has(Bank({"list", "one.opli"}).output, "\"Piano One\": 91 64 45 88 F1 22 26 A7 01 02 03 00 11"));
  const auto wopl_bytes = ReadFileBytes(Path("gm.wopl"));
  // The index comes to 192: 19 + 68 leads to the first instrument, 66 more to the second, and the
  // byte looked at is number 39 in it.
  EXPECT_EQ(wopl_bytes[19 + 2 * 34 + 66 + 39], 0x02) << "instrument 2 is a pseudo four-operator one";
  ProgramRun back = Bank({"convert", "gm.wopl", "back.op2"});
  ASSERT_EQ(back.exit_code, 0) << back.errors;
  EXPECT_EQ(back.errors, "");
  // The way back must take the octave off again and split the pseudo four-operator instrument into
  // two voices; anything lost or moved on either way would show as a differing byte.
  EXPECT_EQ(ReadFileBytes(Path("back.op2")), ReadFileBytes(Path("GENMIDI.OP2"))) << "and back, byte for byte";

  // The ending .dat names no format, so --to has to. What a BNK cannot hold is dropped with a
  // warning per instrument, and the conversion still succeeds: "Bass Drum" has 9 characters and
  // loses its last.
  ProgramRun bnk = Bank({"convert", "gm.wopl", "gm.dat", "--to", "bnk"});
  ASSERT_EQ(bnk.exit_code, 0) << bnk.errors;
  EXPECT_TRUE(Has(bnk.errors,
                  "instrument 1 (Piano One): record byte 12 = 11h, byte 12 (transpose, a song's MIDI "
                  "instrument), has no place in a BNK"))
      << bnk.errors;
  EXPECT_TRUE(Has(bnk.errors, "name cut to 8 characters (BNK holds no more): \"Bass Dru\"")) << bnk.errors;
  EXPECT_TRUE(Has(Bank({"list", "gm.dat"}).output, "AdLib instrument bank (BNK), 3 instruments"));
  // A BNK names an unnamed instrument for its place; that is no cut name.
  WriteBytes("apogee.tmb", TmbFile({SampleRecord(1), SampleRecord(2)}));
  ProgramRun unnamed = Bank({"convert", "apogee.tmb", "apogee.bnk"});
  ASSERT_EQ(unnamed.exit_code, 0) << unnamed.errors;
  EXPECT_FALSE(Has(unnamed.errors, "name cut")) << unnamed.errors;

  ProgramRun one = Bank({"convert", "GENMIDI.OP2:bass drum", "drum.sbi"});
  ASSERT_EQ(one.exit_code, 0) << one.errors;
  const auto sbi = ReadFileBytes(Path("drum.sbi"));
  ASSERT_EQ(sbi.size(), 52u);
  // The length 10 is given so that the string keeps its NUL; the check then covers the end of the
  // name as well as its nine letters.
  EXPECT_EQ(std::string(sbi.begin() + 4, sbi.begin() + 14), std::string("Bass Drum\0", 10));

  ProgramRun many = Bank({"convert", "GENMIDI.OP2", "all.sbi"});
  EXPECT_EQ(many.exit_code, 1);
  EXPECT_TRUE(Has(many.errors, "all.sbi: an SBI file holds one instrument, not 3")) << many.errors;
  ProgramRun again = Bank({"convert", "GENMIDI.OP2", "gm.wopl"});
  EXPECT_EQ(again.exit_code, 1) << "an existing output only with --force";
  // An ending that names no format is an error in the command line, hence 2, while the two
  // refusals above are about the files and give 1.
  ProgramRun unknown = Bank({"convert", "GENMIDI.OP2", "gm.xyz"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_TRUE(Has(unknown.errors, "written: sbi, ibk, bnk, op2, tmb, wopl")) << unknown.errors;
  EXPECT_FALSE(fs::exists(Path("all.sbi")));
}

TEST_F(ToolBankTest, ImportTakesAnInstrumentOfAnyBankByIndexOrNameAndWarnsAboutBytes48To49) {
  WriteSong("SMALL.CMF", 3);
  WriteBytes("GENMIDI.OP2", Op2File({SampleRecord(1), SampleRecord(2)}));
  WriteBytes("apogee.tmb", TmbFile({SampleRecord(1), SampleRecord(2)}));
  const auto before = ReadFileBytes(Path("SMALL.CMF"));

  ProgramRun by_name = Bank({"import", "SMALL.CMF", "2", "GENMIDI.OP2:piano one", "-o", "A.CMF"});
  ASSERT_EQ(by_name.exit_code, 0) << by_name.errors;
  EXPECT_TRUE(Has(by_name.output, "A.CMF: instrument 2 taken from GENMIDI.OP2:1 (Piano One)")) << by_name.output;
  EXPECT_TRUE(Has(by_name.errors,
                  "warning: GENMIDI.OP2:1 (Piano One): bytes 48-49 hold 5 and 0, in DMX OPL-2 bank "
                  "(GENMIDI.OP2) byte 12: the first voice's note offset"))
      << by_name.errors;
  auto song = ReadFileBytes(Path("A.CMF"));
  const Record piano = SampleRecord(1);
  // Bytes 0-10 are the sound's registers. Byte 12 is the note offset 5, and bytes 11 and 13 are 0
  // in the source; both are written over the song's old values. Bytes 14-15 stay the song's own.
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(song[0x38 + size_t(i)], i < 11    ? piano[size_t(i)]
                                      : i == 12 ? 5
                                      : i < 14  ? 0
                                                : before[0x38 + size_t(i)])
        << i;

  ProgramRun by_index = Bank({"import", "SMALL.CMF", "1", "apogee.tmb:1", "-o", "B.CMF"});
  ASSERT_EQ(by_index.exit_code, 0) << by_index.errors;
  EXPECT_TRUE(Has(by_index.errors, "apogee.tmb:1: velocity offset 3 has no place in a song's instrument, dropped"))
      << by_index.errors;
  // The warning gives the bytes unsigned: 244 is a transpose of -12, 256 - 12.
  EXPECT_TRUE(Has(by_index.errors, "bytes 48-49 hold 244 and 0")) << by_index.errors;

  WriteBytes("bank.ibk", IbkFile({"piano", "1stViol"}, {SampleRecord(3), SampleRecord(4)}));
  // The part after the colon is an index only when it is a number as a whole, so "1STVIOL" is
  // looked up as a name and finds instrument 2, not instrument 1.
  ProgramRun digit_name = Bank({"import", "SMALL.CMF", "1", "bank.ibk:1STVIOL", "-o", "D.CMF"});
  ASSERT_EQ(digit_name.exit_code, 0) << digit_name.errors;
  EXPECT_TRUE(Has(digit_name.output, "taken from bank.ibk:2 (1stViol)")) << "a name may start with a digit";

  struct Refusal {
    const char* source;
    const char* says;
  };
  // The bank has 256 entries of which 2 are used. With more than one used the source must name its
  // choice, but an index counts the unused entries too: 2 is an entry with nothing in it, and 257
  // is past the end.
  for (const Refusal& r : {Refusal{"apogee.tmb", "apogee.tmb: holds 2 instruments: name one as FILE:INDEX"},
                           Refusal{"apogee.tmb:2", "apogee.tmb: instrument 2 is an unused entry"},
                           Refusal{"apogee.tmb:257", "apogee.tmb: no instrument 257 (it holds 256)"},
                           Refusal{"GENMIDI.OP2:Harp", "GENMIDI.OP2: no instrument called \"Harp\""}}) {
    ProgramRun run = Bank({"import", "SMALL.CMF", "1", r.source, "-o", "C.CMF"});
    EXPECT_EQ(run.exit_code, 1) << r.source;
    EXPECT_TRUE(Has(run.errors, r.says)) << r.source << ": " << run.errors;
  }
  // The refusals share one output name, so a single check shows that none of them wrote it; the
  // song itself is unchanged after all the imports above.
  EXPECT_FALSE(fs::exists(Path("C.CMF")));
  EXPECT_EQ(ReadFileBytes(Path("SMALL.CMF")), before);
}

TEST_F(ToolBankTest, DamagedBanksAreRefusedNamingTheFile) {
  FileBytes ibk = IbkFile({"piano"}, {SampleRecord(1)});
  ibk.resize(1000);
  WriteBytes("CUT.IBK", ibk);
  FileBytes bnk = BnkFile({"piano"}, {SampleRecord(1)});
  // The name list starts at byte 28 and takes 12 bytes a name, so a count of 200 would end at 28 +
  // 2400 = 2428, far beyond this small file.
  bnk[10] = 200;
  WriteBytes("MANY.BNK", bnk);
  for (const auto& [file, says] :
       {std::pair<const char*, const char*>{"CUT.IBK",
                                            "klangformer-bank: CUT.IBK: file of 1000 bytes is shorter than "
                                            "an IBK bank (3204 bytes) (read as Sound Blaster instrument "
                                            "bank (IBK))"},
        {"MANY.BNK",
         "klangformer-bank: MANY.BNK: the list of 200 names at byte 28 ends at byte 2428, beyond the end"}}) {
    ProgramRun list = Bank({"list", file});
    EXPECT_EQ(list.exit_code, 1) << file;
    EXPECT_TRUE(Has(list.errors, says)) << list.errors;
    WriteSong("SMALL.CMF", 1);
    // Import goes through the same reading of the bank as list and must give the same message,
    // before the song named for --in-place is replaced.
    ProgramRun import = Bank({"import", "SMALL.CMF", "1", std::string(file) + ":1", "--in-place"});
    EXPECT_EQ(import.exit_code, 1) << file;
    EXPECT_TRUE(Has(import.errors, says)) << import.errors;
  }
}

TEST_F(ToolBankTest, AFileOfNoFormatReadIsRefusedSayingWhatItLooksLike) {
  CmfFixture promising;
  // The header claims 3072 instruments while only one follows. The file still has a song's
  // signature, so the refusal is about the count and not that the format is unknown.
  promising.instrument_count_word = 3072;
  promising.instruments = {NumberedInstrument(0)};
  const auto promise = BuildCmf(promising);
  WriteBytes("PROMISE.CMF", FileBytes(promise.begin(), promise.end()));
  WriteBytes("DOOM.WAD", {'I', 'W', 'A', 'D', 0, 0, 0, 0, 12, 0, 0, 0});
  WriteBytes("song.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96});
  WriteBytes("notes.txt", {'h', 'e', 'l', 'l', 'o', '\n'});
  WriteBytes("noise.dat", {0x00, 0x01, 0xFE, 0x80});
  struct Refusal {
    const char* file;
    const char* says;
  };
  const Refusal refusals[] = {
      {"PROMISE.CMF",
       "PROMISE.CMF: header word 24h (the instrument count) says 3072 instruments, more than the driver takes (128)"},
      {"DOOM.WAD",
       "DOOM.WAD: not a bank Klangformer reads (looks like a Doom WAD: its GENMIDI lump is a DMX OP2 bank)"},
      {"song.mid", "song.mid: not a bank Klangformer reads (looks like a MIDI song)"},
      {"notes.txt", "notes.txt: not a bank Klangformer reads (looks like text)"},
      {"noise.dat", "noise.dat: not a bank Klangformer reads (no signature it knows"},
  };
  for (const Refusal& r : refusals) {
    // Both commands must refuse with the same words, since either may be the first a user tries on
    // a file.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"list", r.file}, {"convert", r.file, "out.wopl"}}) {
      ProgramRun run = Bank(command);
      EXPECT_EQ(run.exit_code, 1) << r.file;
      EXPECT_TRUE(Has(run.errors, r.says)) << command[0] << " " << r.file << ": " << run.errors;
      // "(read as ...)" tells the user which format a file was taken for, as with CUT.IBK above.
      // These files were taken for no bank format, so the words would mislead.
      EXPECT_FALSE(Has(run.errors, "(read as")) << run.errors;
    }
  }
  EXPECT_FALSE(fs::exists(Path("out.wopl")));
  // A song is known by its signature whatever its name.
  WriteSong("song.ibk", 1);
  ProgramRun song = Bank({"list", "song.ibk"});
  EXPECT_EQ(song.exit_code, 0) << song.errors;
  EXPECT_TRUE(Has(song.output, "song.ibk: 1 instrument, clock 96")) << song.output;
}

TEST_F(ToolBankTest, OneInstrumentIsCountedInTheSingular) {
  WriteSong("ONE.CMF", 1);
  ProgramRun extract = Bank({"extract", "ONE.CMF", "out"});
  EXPECT_EQ(extract.output, "ONE.CMF: 1 instrument written to out\n");
  ProgramRun exported = Bank({"export", "ONE.CMF", "one.ibk"});
  EXPECT_EQ(exported.output, "ONE.CMF: 1 instrument written to one.ibk\n");
  // An SBI holds one instrument, and the IBK qualifies although it has 128 entries, because only
  // the used ones count.
  ProgramRun converted = Bank({"convert", "one.ibk", "one.sbi"});
  EXPECT_EQ(converted.output, "one.ibk: 1 instrument written to one.sbi (Sound Blaster instrument (SBI))\n");
  EXPECT_TRUE(Has(Bank({"list", "one.ibk"}).output, "128 instruments (127 unused entries not shown)"));
  WriteSong("TWO.CMF", 2);
  EXPECT_EQ(Bank({"extract", "TWO.CMF", "two"}).output, "TWO.CMF: 2 instruments written to two\n");
}

TEST_F(ToolBankTest, MelodicTakesTheProgramsOfAGeneralMidiBankIntoAnIbk) {
  FileBytes full = Op2File({SampleRecord(1), SampleRecord(2)});
  // Sets a bit in the first byte of each entry's first voice: 8 bytes of header, 36 an entry, 4
  // before the voice. An entry that is not all zero counts as used, so the bank now holds 175
  // instruments, too many for an IBK.
  for (size_t i = 0; i < 175; ++i) full[8 + 36 * i + 4] |= 0x01;  // every entry filled in
  WriteBytes("GENMIDI.OP2", full);
  ProgramRun whole = Bank({"convert", "GENMIDI.OP2", "all.ibk"});
  EXPECT_EQ(whole.exit_code, 1);
  EXPECT_TRUE(Has(whole.errors, "an IBK bank holds 128 instruments, not 175 (--melodic takes")) << whole.errors;
  ProgramRun melodic = Bank({"convert", "GENMIDI.OP2", "gm.ibk", "--melodic"});
  ASSERT_EQ(melodic.exit_code, 0) << melodic.errors;
  EXPECT_TRUE(Has(melodic.output, "128 instruments written to gm.ibk")) << melodic.output;
  // 175 - 128 = 47 drums are left out, and the warning says so although the option asked for it.
  EXPECT_TRUE(Has(melodic.errors, "warning: GENMIDI.OP2: 47 drums left out (--melodic)\n")) << melodic.errors;
  ProgramRun listed = Bank({"list", "gm.ibk"});
  EXPECT_TRUE(Has(listed.output, "instrument 2 \"Piano~1\"")) << listed.output;
  EXPECT_FALSE(Has(listed.output, "Bass Drum")) << listed.output;
}

TEST_F(ToolBankTest, DrumsReadsAnHmiBankAsADrumBank) {
  // The two banks hold the same sound. DRUM.BNK is built as an HMI bank with the number 50 for its
  // entry, which means a note only when the bank is read as drums.
  WriteBytes("DRUM.BNK", BnkFile({"snare"}, {SampleRecord(2)}, true, {50}));
  WriteBytes("STD.BNK", BnkFile({"snare"}, {SampleRecord(2)}));
  ProgramRun melodic = Bank({"list", "DRUM.BNK"});
  EXPECT_TRUE(Has(melodic.output, "note: version 0.0: an HMI melodic bank (--drums reads a drum bank)"))
      << melodic.output;
  EXPECT_TRUE(Has(melodic.output, "\"snare\": 92 65 4A 8F F2 32 27 B7 02 03 04 00 00 00 00 00")) << melodic.output;
  // Byte 13 is now 32h, the note 50, where the melodic reading above showed 00. The file alone
  // does not say which reading is right, so the user has to, with --drums.
  ProgramRun drums = Bank({"list", "DRUM.BNK", "--drums"});
  ASSERT_EQ(drums.exit_code, 0) << drums.errors;
  for (const char* part : {"DRUM.BNK: HMI drum bank (BNK), 1 instrument", "byte 13: the note a drum sounds",
                           "\"snare\": 92 65 4A 8F F2 32 27 B7 02 03 04 00 00 32 00 00", "  drum\n"})
    EXPECT_TRUE(Has(drums.output, part)) << part << "\n" << drums.output;
  WriteSong("SMALL.CMF", 1);
  ProgramRun import = Bank({"import", "SMALL.CMF", "1", "DRUM.BNK", "--drums", "-o", "D.CMF"});
  ASSERT_EQ(import.exit_code, 0) << import.errors;
  // The song's first instrument starts at 28h, so its byte 13 is at 35h.
  EXPECT_EQ(ReadFileBytes(Path("D.CMF"))[0x28 + 13], 50) << "the drum's note, in the song's MIDI note";
  // A bank that places drums at their keys has no place for a drum of none.
  ProgramRun tmb = Bank({"convert", "DRUM.BNK", "D.TMB", "--drums"});
  // The single drum has no key and is dropped, so the count is 0; the warning names the drum and
  // the reason.
  EXPECT_TRUE(Has(tmb.output, "DRUM.BNK: 0 instruments written to D.TMB")) << tmb.output;
  EXPECT_TRUE(Has(tmb.errors, "instrument 1 (snare): a drum of no key (a TMB bank places each drum at its key)"))
      << tmb.errors;
  // --drums is refused where it has no meaning, for a standard BNK and for a song, rather than
  // passed over in silence.
  for (const char* file : {"STD.BNK", "SMALL.CMF"}) {
    ProgramRun refused = Bank({"list", file, "--drums"});
    EXPECT_EQ(refused.exit_code, 1) << file;
    EXPECT_TRUE(Has(refused.errors, "--drums reads")) << refused.errors;
  }
}
