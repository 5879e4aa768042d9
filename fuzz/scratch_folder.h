// The folder a fuzz harness works in: made once per process under the
// system's temporary directory with an 8.3 name, so that DOS names reach
// it, and entered only while one input runs. Working in it by bare names
// keeps the DOS name resolution from listing every folder on the way
// (the temporary directory itself can hold thousands of entries).
//
// While an input runs the current directory is the scratch folder: a
// libFuzzer that writes a crash report then writes it there unless its
// -artifact_prefix is an absolute path (scripts/run-fuzzer gives one).
#pragma once

#include <string>
#include <vector>

namespace fuzz {

// The scratch folder's host path; made on first use, removed (with what
// is left in it) when the process ends normally.
const std::string& ScratchFolder();

// Enters the scratch folder for its lifetime and goes back to the folder
// that was current before.
class InScratchFolder {
 public:
  InScratchFolder();
  ~InScratchFolder();
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  int previous_ = -1;
};

// Every entry of the scratch folder, "." and ".." left out (host names,
// unsorted).
std::vector<std::string> ScratchEntries();
// Removes everything in the scratch folder, subfolders included; makes
// files read-only on the way writable again.
void EmptyScratchFolder();

}  // namespace fuzz
