// An output file written safely: a temporary file beside the target takes
// the bytes, and only a complete, flushed file is renamed over the target.
// A failure leaves no partial file behind and the old target as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tools {

class SafeOutput {
 public:
  SafeOutput() = default;
  ~SafeOutput();  // removes the temporary file unless committed
  SafeOutput(const SafeOutput&) = delete;
  SafeOutput& operator=(const SafeOutput&) = delete;

  // Creates the temporary file for target. Refuses a target that is one of
  // the inputs (by file identity, not by spelling), an existing target that
  // is not a regular file or is read-only, and one that exists when
  // replace is false. Returns an empty text or "TARGET: reason".
  std::string Open(const std::string& target, const std::vector<std::string>& inputs, bool replace = true);

  bool is_open() const { return file_ != nullptr; }
  const std::string& target() const { return target_; }
  std::FILE* file() { return file_; }
  void Write(const void* data, size_t size);
  void Write(const std::vector<uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
  // Overwrites bytes already written at offset (a header patched at the end).
  void WriteAt(long offset, const void* data, size_t size);

  // Flushes, syncs and closes the temporary file. Returns an empty text or
  // "TARGET: reason" (the reason of the first failed write, if any); on a
  // failure the temporary file is gone.
  std::string Complete();
  // Completes (when not yet done) and renames over the target.
  std::string Commit();
  // Removes the temporary file (a run that failed elsewhere).
  void Discard();

 private:
  void Fail();
  std::string target_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool complete_ = false;
  int error_ = 0;  // errno of the first failed write
};

// Removes the temporary files of every output not yet committed: for a
// tool that ends early with std::exit, where no destructor runs. Also done
// on SIGINT, SIGTERM, SIGHUP and SIGQUIT once an output is open, however
// many are open.
void DiscardOpenOutputs();

// True when a and b name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// True when outputs a and b would replace the same file: the same existing
// file, or, where neither exists yet, the same name in the same folder
// ("x.wav" and "./x.wav").
bool SameTarget(const std::string& a, const std::string& b);

// The file that path names once every link is followed (path itself when it
// is not a link), for replacing the file and not the link. Returns an empty
// text or "PATH: reason".
std::string FileBehindLinks(const std::string& path, std::string& file);

}  // namespace tools
