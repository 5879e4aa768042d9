// A 16-bit mono PCM WAV written as it is rendered: the header goes first
// with its sizes left open and is completed when the last block is in, so
// memory stays flat whatever the length.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/wav_file.h"
#include "tools/common/safe_output.h"

namespace tools {

using host::kMaxWavDataBytes;

class WavStream {
 public:
  WavStream(SafeOutput& output, int rate);
  void Append(const int16_t* samples, int frames);
  // Fills in the sizes; the output is then ready to be committed.
  void Finish();
  uint64_t frames() const { return frames_; }

 private:
  SafeOutput& output_;
  int rate_;
  uint64_t frames_ = 0;
  std::vector<uint8_t> bytes_;  // one block in file order, kept between blocks
};

}  // namespace tools
