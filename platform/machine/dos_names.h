// How DOS names reach the host's files: the DOS view of a directory (only
// entries with 8.3 names are visible, matched without regard to case) and
// the resolution of a DOS path, part by part, against it.
//
// A part longer than 8.3 is cut to 8.3 before it is matched, as DOS cuts
// it: "ABCDEFGHIJ.c" names the entry ABCDEFGH.C. A host entry whose own
// name is longer than 8.3 is invisible, so it can neither be opened nor
// listed. Both '\' and '/' separate parts; a leading separator starts at
// the host's root, anything else at the current directory.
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

// The visible entries of a host directory, sorted by name without regard
// to case (ties in byte order), so every listing comes in the same order.
// Empty when the directory cannot be read.
std::vector<std::string> VisibleEntries(const std::string& host_directory);

// Splits a DOS path into its directory part (empty for the current
// directory, kept with its trailing separator) and its last part.
void SplitLastPart(const std::string& dos_path, std::string& directory, std::string& last);

// The host path of a DOS directory part. kPathNotFound when one of its
// parts names no visible directory.
uint16_t ResolveDirectory(const std::string& dos_directory, std::string& host_directory);

// A DOS file name resolved against the host.
struct ResolvedName {
  std::string host_path;  // the entry found, or where a new one would go
  bool valid = false;     // the last part is a DOS name
  bool exists = false;    // a visible entry matched the last part
};
// kPathNotFound when the directory part does not resolve; otherwise 0,
// with the details of the last part in resolved.
uint16_t ResolveName(const std::string& dos_name, ResolvedName& resolved);

}  // namespace dos
