// The directory search: DOS's view of a directory through a mask.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine/dos.h"
#include "tests/dos_scratch_directory.h"

namespace {

TEST(DosMask, MatchesByDosWildcardRules) {
  const struct {
    const char* mask;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.cmf", "song.cmf", true},
      {"*.cmf", "SONG.CMF", true},
      {"*.CMF", "Song.Cmf", true},
      {"*.cmf", "song.sbi", false},
      {"*.cmf", "song", false},
      {"*.cmf", "song.cm", false},
      {"*.*", "song", true},
      {"*.*", "a.b", true},
      {"*", "song", true},
      {"*", "song.cmf", false},  // '*' fills only its own part
      {"s*.cmf", "song.cmf", true},
      {"s*.cmf", "tune.cmf", false},
      {"s*g.cmf", "sx.cmf", true},  // what follows '*' in a part is ignored
      {"so?g.cmf", "song.cmf", true},
      {"so?g.cmf", "sog.cmf", false},
      {"song?.cmf", "song.cmf", true},  // '?' matches the blank padding too
      {"*.c?f", "a.cmf", true},
      {"*.c?", "a.c", true},
      {"abcdefghij.cmf", "abcdefgh.cmf", true},  // masks are cut to 8.3
      {"*.cmf", "verylongname.cmf", false},      // only 8.3 names match
      {"*.cmf", ".hidden.cmf", false},
      {"*.*", "a.b.c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(dos::MatchesMask(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

TEST(DosMask, ShortNamesFitEightDotThree) {
  const std::pair<const char*, bool> cases[] = {
      {"a", true},        {"abcdefgh", true}, {"abcdefgh.cmf", true},   {"A.B", true}, {"abcdefghi", false},
      {"a.cmfx", false},  {"a.", false},      {".cmf", false},          {"", false},   {"a.b.c", false},
      {"a b.cmf", false}, {"a+b.cmf", false}, {"s\xc3\xbc.cmf", false},  // UTF-8 host names are no DOS names
  };
  for (const auto& [name, is_short] : cases) EXPECT_EQ(dos::IsShortName(name), is_short) << name;
}

class DosSearch : public DosScratchDirectory {
 protected:
  void SetUp() override {
    DosScratchDirectory::SetUp();
    for (const char* name :
         {"song.cmf", "SONG2.CMF", "Mixed.Cmf", "verylongname.cmf", ".hidden.cmf", "other.sbi", "noext", "zz.cmf"})
      WriteHostFile(name, "x");
    WriteHostFile("locked.cmf", "x");
    MakeReadOnly("locked.cmf");
    std::filesystem::create_directory("dir.cmf");
    WriteHostFile("dir.cmf/inside.cmf", "x");
  }

  // Every name the search reports for mask, with its attribute.
  static std::vector<std::pair<std::string, int>> Listing(const std::string& mask, uint8_t attribute) {
    std::vector<std::pair<std::string, int>> found;
    dos::SearchRecord record;
    for (uint16_t error = dos::FindFirst(mask, attribute, record); error == dos::kNoError;
         error = dos::FindNext(record))
      found.emplace_back(record.name, record.attribute);
    return found;
  }
  using Listed = std::vector<std::pair<std::string, int>>;
};

TEST_F(DosSearch, ListsTheDosViewInNameOrder) {
  // Dot files and directories stay out; names come as stored, long ones
  // through their aliases; read-only files are listed with their attribute.
  EXPECT_EQ(Listing("*.cmf", dos::kAttributeArchive), (Listed{{"locked.cmf", 0x21},
                                                              {"Mixed.Cmf", 0x20},
                                                              {"song.cmf", 0x20},
                                                              {"SONG2.CMF", 0x20},
                                                              {"VERYLO~1.CMF", 0x20},
                                                              {"zz.cmf", 0x20}}));
  EXPECT_EQ(Listing("S*.CMF", dos::kAttributeArchive), (Listed{{"song.cmf", 0x20}, {"SONG2.CMF", 0x20}}));
  EXPECT_EQ(Listing("*.sbi", 0), (Listed{{"other.sbi", 0x20}}));
  EXPECT_EQ(Listing("*", 0x20), (Listed{{"noext", 0x20}}));
}

TEST_F(DosSearch, DirectoriesOnlyWhenAskedFor) {
  EXPECT_EQ(Listing("d*.*", dos::kAttributeArchive), Listed{});
  EXPECT_EQ(Listing("d*.*", dos::kAttributeArchive | dos::kAttributeDirectory), (Listed{{"dir.cmf", 0x10}}));
  EXPECT_EQ(Listing("DIR.CMF\\*.cmf", dos::kAttributeArchive), (Listed{{"inside.cmf", 0x20}}));
  EXPECT_EQ(Listing("dir.cmf/../z*.cmf", dos::kAttributeArchive), (Listed{{"zz.cmf", 0x20}}));
}

TEST_F(DosSearch, ErrorCodesAtTheEnd) {
  dos::SearchRecord record;
  EXPECT_EQ(dos::FindFirst("*.wav", 0x20, record), dos::kNoMoreFiles);
  EXPECT_EQ(dos::FindNext(record), dos::kNoMoreFiles);
  EXPECT_EQ(dos::FindFirst("nodir\\*.cmf", 0x20, record), dos::kPathNotFound);
  ASSERT_EQ(dos::FindFirst("zz.cmf", 0x20, record), dos::kNoError);
  EXPECT_EQ(record.name, "zz.cmf");
  EXPECT_EQ(dos::FindNext(record), dos::kNoMoreFiles);
  EXPECT_EQ(dos::FindNext(record), dos::kNoMoreFiles);
}

TEST_F(DosSearch, EveryListedNameOpens) {
  for (const auto& [name, attribute] : Listing("*.*", dos::kAttributeArchive)) {
    uint16_t handle = 0;
    EXPECT_EQ(dos::OpenFile(name, dos::kReadOnly, handle), dos::kNoError) << name;
    dos::CloseFile(handle);
  }
}

}  // namespace
