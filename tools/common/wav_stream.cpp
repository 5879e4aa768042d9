#include "tools/common/wav_stream.h"

namespace tools {
namespace {

constexpr long kRiffSizeAt = 4;
constexpr long kDataSizeAt = 40;

void PutLe(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = uint8_t(value >> (8 * i));
}

}  // namespace

WavStream::WavStream(SafeOutput& output, int rate) : output_(output) {
  uint8_t header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  PutLe(header + 16, 16, 4);  // format chunk size
  PutLe(header + 20, 1, 2);   // PCM
  PutLe(header + 22, 1, 2);   // mono
  PutLe(header + 24, uint32_t(rate), 4);
  PutLe(header + 28, uint32_t(rate) * 2, 4);  // bytes per second
  PutLe(header + 32, 2, 2);                   // bytes per frame
  PutLe(header + 34, 16, 2);                  // bits per sample
  header[36] = 'd', header[37] = 'a', header[38] = 't', header[39] = 'a';
  output_.Write(header, sizeof header);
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
  const uint32_t data_bytes = uint32_t(frames_ * 2);
  uint8_t size[4];
  PutLe(size, 36 + data_bytes, 4);
  output_.WriteAt(kRiffSizeAt, size, 4);
  PutLe(size, data_bytes, 4);
  output_.WriteAt(kDataSizeAt, size, 4);
}

}  // namespace tools
