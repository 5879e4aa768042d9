// A 16-bit mono PCM WAV written as it is rendered.

#include "tools/common/wav_stream.h"

#include "platform/host/wav_file.h"

namespace tools {

// The header goes first with a data size of 0 and is written again, whole,
// when the last block is in.
WavStream::WavStream(SafeOutput& output, int rate) : output_(output), rate_(rate) {
  const auto header = host::WavHeader(rate_, 0);
  output_.Write(header.data(), header.size());
}

void WavStream::Append(const int16_t* samples, int frames) {
  // Little-endian whatever the host's order.
  bytes_.resize(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    bytes_[2 * size_t(i)] = uint8_t(uint16_t(samples[i]) & 0xFF);
    bytes_[2 * size_t(i) + 1] = uint8_t(uint16_t(samples[i]) >> 8);
  }
  output_.Write(bytes_);
  frames_ += uint64_t(frames);
}

void WavStream::Finish() {
  const auto header = host::WavHeader(rate_, uint32_t(frames_ * 2));
  output_.WriteAt(0, header.data(), header.size());
}

}  // namespace tools
