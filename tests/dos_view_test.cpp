// DOS's view of a host directory: one name for a set of twins, aliases for
// the names DOS cannot hold, and a view kept only while the names stay.
#include "platform/machine/dos_view.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine/dos.h"
#include "platform/machine/dos_names.h"
#include "tests/dos_scratch_directory.h"

namespace {

// DOS name -> host name, for every entry of the view.
std::map<std::string, std::string> ViewOf(const std::vector<std::string>& host_names) {
  std::map<std::string, std::string> seen;
  for (const dos::ViewEntry& entry : dos::MakeDirectoryView(host_names).entries) seen[entry.dos_name] = entry.host_name;
  return seen;
}

TEST(DosView, OneNameForASetOfTwinsTheFirstInByteOrder) {
  EXPECT_EQ(ViewOf({"abc.sbi", "Abc.Sbi", "ABC.SBI", "x.sbi"}),
            (std::map<std::string, std::string>{{"ABC.SBI", "ABC.SBI"}, {"x.sbi", "x.sbi"}}));
  EXPECT_EQ(ViewOf({"song.cmf", "Song.cmf"}), (std::map<std::string, std::string>{{"Song.cmf", "Song.cmf"}}));
  // Long twins share one alias too.
  EXPECT_EQ(ViewOf({"soundtrack_final.cmf", "Soundtrack_Final.cmf"}),
            (std::map<std::string, std::string>{{"SOUNDT~1.CMF", "Soundtrack_Final.cmf"}}));
}

TEST(DosView, NamesDosCannotHoldAreSeenThroughAliases) {
  const std::pair<const char*, const char*> cases[] = {
      {"soundtrack_final.cmf", "SOUNDT~1.CMF"},
      {"verylongname", "VERYLO~1"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},  // the extension is after the last dot
      {"my song.cmf", "MYSONG~1.CMF"},    // blanks dropped
      {"a b.cmf", "AB~1.CMF"},
      {"a+b.cmf", "A_B~1.CMF"},                // what DOS refuses becomes '_'
      {"s\xC3\xBC\xC3\x9F.cmf", "S__~1.CMF"},  // one '_' for each UTF-8 character
      {"A.CMFX", "A~1.CMF"},                   // the extension cut to 3
      {"song.", "SONG~1"},
      {"x.very long ext", "X~1.VER"},
  };
  for (const auto& [host, alias] : cases)
    EXPECT_EQ(ViewOf({host}), (std::map<std::string, std::string>{{alias, host}})) << host;
  // Hidden names stay hidden; a name with nothing to call it is unseen.
  EXPECT_TRUE(ViewOf({".", "..", ".hidden.cmf", ".a", " .cmf"}).empty());
}

TEST(DosView, AliasNumbersSkipNamesTakenAndFollowByteOrder) {
  std::vector<std::string> names = {"soundtrack_final.cmf", "SOUNDT~1.CMF", "soundtrack_draft.cmf"};
  for (int n = 0; n < 9; ++n) names.push_back("soundtrack_take" + std::to_string(n) + ".cmf");
  std::map<std::string, std::string> seen = ViewOf(names);
  EXPECT_EQ(seen["SOUNDT~1.CMF"], "SOUNDT~1.CMF");          // a real 8.3 name keeps its own
  EXPECT_EQ(seen["SOUNDT~2.CMF"], "soundtrack_draft.cmf");  // 'd' before 'f'
  EXPECT_EQ(seen["SOUNDT~3.CMF"], "soundtrack_final.cmf");
  EXPECT_EQ(seen["SOUND~11.CMF"], "soundtrack_take7.cmf");  // the stem gives way to the number
  EXPECT_EQ(seen.size(), names.size());
  // The same names in another order: the same view.
  std::vector<std::string> reversed(names.rbegin(), names.rend());
  EXPECT_EQ(ViewOf(reversed), seen);
}

// The numbers as the rule says them, tried one by one from 1 for each
// name in byte order: what the view's numbering must give however it
// gets there.
std::map<std::string, std::string> NumberedOneByOne(std::vector<std::string> long_names,
                                                    const std::vector<std::string>& short_names) {
  std::sort(long_names.begin(), long_names.end());
  std::set<std::string> taken(short_names.begin(), short_names.end());
  std::map<std::string, std::string> seen;
  for (const std::string& name : short_names) seen[name] = name;
  for (const std::string& name : long_names) {
    std::string stem = dos::UpperCase(name.substr(0, name.rfind('.')));
    std::erase_if(stem, [](char c) { return c == ' ' || c == '.'; });
    const std::string extension = dos::UpperCase(name.substr(name.rfind('.') + 1));
    for (int n = 1;; ++n) {
      std::string number = std::to_string(n);
      std::string alias = stem.substr(0, 7 - number.size()) + "~" + number + "." + extension;
      if (taken.insert(alias).second) {
        seen[alias] = name;
        break;
      }
    }
  }
  return seen;
}

TEST(DosView, EachLongNameTakesTheLowestFreeNumberAcrossDigitCounts) {
  // Stems that share their first letters, numbers past 9 and 99 (where the
  // stem gives way), short names holding some of the numbers, and a short
  // stem that never gives way.
  std::vector<std::string> long_names;
  for (int n = 0; n < 130; ++n) long_names.push_back("soundtrack_take" + std::to_string(n) + ".cmf");
  for (int n = 0; n < 40; ++n) long_names.push_back("soundtrx" + std::to_string(n) + ".cmf");
  for (int n = 0; n < 30; ++n) long_names.push_back("soundtrack_take" + std::to_string(n) + ".sbi");
  for (int blanks = 1; blanks < 15; ++blanks)
    long_names.push_back(std::string("a").append(size_t(blanks), ' ') + "b.cmf");
  const std::vector<std::string> short_names = {"SOUNDT~3.CMF", "SOUND~12.CMF", "SOUN~105.CMF", "AB~2.CMF"};
  std::vector<std::string> all = long_names;
  all.insert(all.end(), short_names.begin(), short_names.end());
  EXPECT_EQ(ViewOf(all), NumberedOneByOne(long_names, short_names));
}

TEST(DosView, LookupsIgnoreCaseAndGiveTheHostEntry) {
  dos::DirectoryView view = dos::MakeDirectoryView({"soundtrack_final.cmf", "song.cmf", "SONG.CMF"});
  ASSERT_NE(dos::FindViewEntry(view, "soundt~1.cmf"), nullptr);
  EXPECT_EQ(dos::FindViewEntry(view, "soundt~1.cmf")->host_name, "soundtrack_final.cmf");
  ASSERT_NE(dos::FindViewEntry(view, "song.cmf"), nullptr);
  EXPECT_EQ(dos::FindViewEntry(view, "song.cmf")->host_name, "SONG.CMF");
  EXPECT_EQ(dos::FindViewEntry(view, "soundt~2.cmf"), nullptr);
}

class DosViewOfAFolder : public DosScratchDirectory {
 protected:
  static std::vector<std::string> Listing(const std::string& mask = "*.*") {
    std::vector<std::string> found;
    dos::SearchRecord record;
    for (uint16_t error = dos::FindFirst(mask, dos::kAttributeArchive, record); error == dos::kNoError;
         error = dos::FindNext(record))
      found.push_back(record.name);
    return found;
  }
  // The first byte of the file a DOS name opens, or -1 where it opens none.
  static int FirstByteOpenedAs(const std::string& name) {
    uint16_t handle = 0;
    if (dos::OpenFile(name, dos::kReadOnly, handle) != dos::kNoError) return -1;
    uint8_t value = 0;
    uint16_t count = 0;
    dos::ReadFileByte(handle, value, count);
    dos::CloseFile(handle);
    return count == 1 ? value : -1;
  }
};

TEST_F(DosViewOfAFolder, EveryChangeOfTheFolderShowsAtOnce) {
  WriteHostFile("A.CMF", "a");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"A.CMF"}));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"A.CMF"}));  // kept
  WriteHostFile("b.cmf", "b");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"A.CMF", "b.cmf"}));
  std::filesystem::rename("b.cmf", "long name.cmf");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"A.CMF", "LONGNA~1.CMF"}));
  std::filesystem::remove("A.CMF");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"LONGNA~1.CMF"}));
  // An attribute is asked of the host at each report.
  MakeReadOnly("long name.cmf");
  dos::SearchRecord record;
  ASSERT_EQ(dos::FindFirst("*.cmf", dos::kAttributeArchive, record), dos::kNoError);
  EXPECT_EQ(record.attribute, dos::kAttributeArchive | dos::kAttributeReadOnly);
  // A file that became a directory, and the folder's changes made by DOS.
  std::filesystem::remove("long name.cmf");
  std::filesystem::create_directory("long name.cmf");
  EXPECT_EQ(Listing(), std::vector<std::string>{});
  uint16_t handle = 0;
  ASSERT_EQ(dos::CreateNewFile("NEW.SBI", handle), dos::kNoError);
  dos::CloseFile(handle);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"NEW.SBI"}));
  ASSERT_EQ(dos::ReplaceFile("NEW.SBI", "OTHER.SBI"), dos::kNoError);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"OTHER.SBI"}));
}

TEST_F(DosViewOfAFolder, AForkedChildNeverTakesItsParentsNotices) {
  WriteHostFile("A.CMF", "a");
  ASSERT_EQ(Listing(), (std::vector<std::string>{"A.CMF"}));
  // The child changes the folder and looks at it; the notice of the change
  // is still the parent's to take.
  pid_t child = ::fork();
  if (child == 0) {
    WriteHostFile("B.CMF", "b");
    Listing();
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"A.CMF", "B.CMF"}));
}

// Another program adds and removes long names while the dialog shows an
// alias: the alias goes on naming the file it was shown for, or, that
// file gone, nothing; a replace then makes the name itself.
TEST_F(DosViewOfAFolder, AnAliasShownKeepsNamingItsFile) {
  WriteHostFile("soundtrack_b.sbi", "b");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"SOUNDT~1.SBI"}));
  WriteHostFile("soundtrack_a.sbi", "a");  // before _b in byte order
  EXPECT_EQ(Listing(), (std::vector<std::string>{"SOUNDT~1.SBI", "SOUNDT~2.SBI"}));
  WriteHostFile("NEW.TMP", "saved");
  ASSERT_EQ(dos::ReplaceFile("NEW.TMP", "SOUNDT~1.SBI"), dos::kNoError);
  EXPECT_EQ(ReadHostFile("soundtrack_b.sbi"), "saved");
  EXPECT_EQ(ReadHostFile("soundtrack_a.sbi"), "a");
  // Gone: its number is given to no name that comes after it.
  std::filesystem::remove("soundtrack_b.sbi");
  WriteHostFile("soundtrack_0.sbi", "0");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"SOUNDT~2.SBI", "SOUNDT~3.SBI"}));
  uint8_t attribute = 0;
  EXPECT_EQ(dos::GetFileAttributes("SOUNDT~1.SBI", attribute), dos::kFileNotFound);
  WriteHostFile("NEW.TMP", "typed");
  ASSERT_EQ(dos::ReplaceFile("NEW.TMP", "SOUNDT~1.SBI"), dos::kNoError);
  EXPECT_EQ(ReadHostFile("SOUNDT~1.SBI"), "typed");
  EXPECT_EQ(ReadHostFile("soundtrack_a.sbi"), "a");
  EXPECT_EQ(ReadHostFile("soundtrack_0.sbi"), "0");
  // Back again, its alias is a real name now: it takes a new number.
  WriteHostFile("soundtrack_b.sbi", "b again");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"SOUNDT~1.SBI", "SOUNDT~2.SBI", "SOUNDT~3.SBI", "SOUNDT~4.SBI"}));
  EXPECT_EQ(FirstByteOpenedAs("SOUNDT~4.SBI"), 'b');
  // A machine switched on afresh numbers the names in byte order again.
  dos::ResetDirectories();
  EXPECT_EQ(Listing("SOUNDT~?.SBI"),
            (std::vector<std::string>{"SOUNDT~1.SBI", "SOUNDT~2.SBI", "SOUNDT~3.SBI", "SOUNDT~4.SBI"}));
  EXPECT_EQ(FirstByteOpenedAs("SOUNDT~2.SBI"), '0');
}

// The file dialog may pass through many folders; the aliases of the one
// the program works in stay, however many come after it.
TEST_F(DosViewOfAFolder, TheWorkingFoldersAliasesOutlastAWalkThroughManyFolders) {
  WriteHostFile("soundtrack_b.sbi", "b");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"SOUNDT~1.SBI"}));
  for (int n = 0; n < 100; ++n) {
    const std::string folder = "folder" + std::to_string(n);
    std::filesystem::create_directory(folder);
    dos::ViewOfDirectory(folder);
    if (n % 10 == 0) Listing();  // the program looks at its own now and then
  }
  WriteHostFile("soundtrack_a.sbi", "a");  // before _b in byte order
  EXPECT_EQ(Listing(), (std::vector<std::string>{"SOUNDT~1.SBI", "SOUNDT~2.SBI"}));
  EXPECT_EQ(FirstByteOpenedAs("SOUNDT~1.SBI"), 'b');
}

TEST_F(DosViewOfAFolder, AnAliasOpensTheFileItStandsFor) {
  WriteHostFile("soundtrack_final.cmf", "the song");
  WriteHostFile("ABC.SBI", "upper");
  WriteHostFile("abc.sbi", "lower");
  EXPECT_EQ(FirstByteOpenedAs("Soundt~1.Cmf"), 't');
  // Twins: listed, opened, asked about and replaced, one file.
  EXPECT_EQ(Listing("*.sbi"), (std::vector<std::string>{"ABC.SBI"}));
  uint8_t attribute = 0;
  EXPECT_EQ(dos::GetFileAttributes("abc.sbi", attribute), dos::kNoError);
  WriteHostFile("NEW.TMP", "new");
  ASSERT_EQ(dos::ReplaceFile("NEW.TMP", "abc.sbi"), dos::kNoError);
  EXPECT_EQ(ReadHostFile("ABC.SBI"), "new");
  EXPECT_EQ(ReadHostFile("abc.sbi"), "lower");
  // Through its alias a long name is replaced under its own name.
  WriteHostFile("NEW.TMP", "saved");
  ASSERT_EQ(dos::ReplaceFile("NEW.TMP", "SOUNDT~1.CMF"), dos::kNoError);
  EXPECT_EQ(ReadHostFile("soundtrack_final.cmf"), "saved");
  EXPECT_FALSE(std::filesystem::exists("SOUNDT~1.CMF"));
  // A new name is made exactly as given, in 8.3.
  uint16_t handle = 0;
  ASSERT_EQ(dos::CreateNewFile("soundtra.cmf", handle), dos::kNoError);
  dos::CloseFile(handle);
  EXPECT_TRUE(std::filesystem::exists("soundtra.cmf"));
}

}  // namespace
