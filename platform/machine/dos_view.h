// DOS's view of a host directory: the names DOS sees there and the host
// entries they stand for.
//
// DOS holds one file per name whatever its case and knows only 8.3 names.
// So of host names that differ only in case (twins) it sees one, the first
// in byte order (upper case before lower case: ABC.SBI before Abc.sbi
// before abc.sbi); a name of the 8.3 form is seen as stored; a name DOS
// cannot hold (longer than 8.3, several dots, blanks, characters DOS
// refuses) is seen through an alias of the usual form SOUNDT~1.CMF; names
// starting with a dot (hidden files, "." and "..") are not seen at all.
//
// An alias is made from the name as DOS would: the part before the last
// dot with blanks and dots dropped, letters upper-cased, each character
// DOS refuses (a UTF-8 character counting as one) made '_', cut to leave
// room for "~N"; then the first three such characters after the last dot
// as the extension. In a directory's first view N is the lowest number
// from 1 whose alias is no other name DOS sees there, the long names
// taking their numbers in byte order; later views keep them (below).
//
// Once given, an alias stays with its file while the machine runs: a name
// shown in the file dialog must reach the file it was shown for, even
// when another program adds a long name of the same stem before the
// click. So the next view of a directory gives each long name the alias
// it had, a name that came since takes a number no name had, and the
// number of a name gone is given to no other (DOS then makes a file of
// that very name, replacing nothing).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dos {

// A name in the fixed 11-character form DOS compares: upper-cased, the
// name padded with blanks to 8, the extension to 3. In a mask '*' fills
// the rest of its part with '?'. False for text with a second dot.
using PaddedName = std::array<char, 11>;
bool ToPaddedName(const std::string& text, PaddedName& padded);

struct ViewEntry {
  std::string dos_name;   // as the directory search reports it: the stored name or its alias
  std::string host_name;  // the host's entry it stands for
  std::string key;        // dos_name upper-cased: what a lookup compares
  PaddedName padded{};    // dos_name in the form a mask is compared with
};

// The entries in the order the directory search reports them: by name
// without regard to case.
struct DirectoryView {
  std::vector<ViewEntry> entries;
};

// The aliases one directory's long names were given.
struct GivenAliases {
  std::unordered_map<std::string, std::string> by_host_name;  // names gone since included
  std::unordered_set<std::string> aliases;                    // every alias ever given there
};

// The view of a directory holding host_names (in any order). With given,
// the aliases given before are kept and the new ones added to it.
DirectoryView MakeDirectoryView(std::vector<std::string> host_names, GivenAliases* given = nullptr);

// The entry that dos_name names, compared without regard to case; nullptr
// when there is none. dos_name must be in its 8.3 form already.
const ViewEntry* FindViewEntry(const DirectoryView& view, const std::string& dos_name);

// The view of a host directory ("" is the host's current directory), read
// again only once the directory's names have changed. Empty when the
// directory cannot be read.
std::shared_ptr<const DirectoryView> ViewOfDirectory(const std::string& host_directory);

// Drops every view kept, as when the machine is switched on.
void ForgetDirectoryViews();

}  // namespace dos
