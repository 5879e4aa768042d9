// How DOS names reach the host's files: the resolution of a DOS path, part
// by part, against DOS's view of each directory (dos_view.h: names of the
// 8.3 form as stored, the others through aliases, one of a set of twins).
//
// A part longer than 8.3 is cut to 8.3 before it is matched, as DOS cuts
// it: "ABCDEFGHIJ.c" names the entry ABCDEFGH.C. Both '\' and '/' separate
// parts; a leading separator starts at the host's root, anything else at
// DOS's current directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dos {

// True for the characters DOS allows in a file name.
bool IsNameCharacter(char c);

// ASCII letters upper-cased, every other byte kept (DOS compares names so).
std::string UpperCase(const std::string& text);

// The 8.3 form of one path part: the name cut to 8 characters and the
// extension to 3. False when the part cannot be a DOS name (empty name,
// a second dot, a character DOS rejects).
bool ShortFormOf(const std::string& part, std::string& short_form);

// DOS's current directory: a host folder, or "" for the host's own
// current directory (the start). Set by the command line's song folder.
void SetHostCurrentDirectory(const std::string& host_directory);
const std::string& HostCurrentDirectory();

// The host path of an entry of a host directory.
std::string JoinHostPath(const std::string& directory, const std::string& part);

// Splits a DOS path into its directory part (empty for the current
// directory, kept with its trailing separator) and its last part.
void SplitLastPart(const std::string& dos_path, std::string& directory, std::string& last);

// The host path of a DOS directory part. kPathNotFound when one of its
// parts names no visible directory.
uint16_t ResolveDirectory(const std::string& dos_directory, std::string& host_directory);

// A DOS file name resolved against the host.
struct ResolvedName {
  std::string host_path;  // the entry found, or where a new one would go
  std::string dos_name;   // the name DOS sees there (its 8.3 form when new)
  bool valid = false;     // the last part is a DOS name
  bool exists = false;    // a visible entry matched the last part
};
// kPathNotFound when the directory part does not resolve; otherwise 0,
// with the details of the last part in resolved.
uint16_t ResolveName(const std::string& dos_name, ResolvedName& resolved);

}  // namespace dos
