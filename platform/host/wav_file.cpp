// 16-bit mono PCM WAV files.

#include "platform/host/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace host {
namespace {

void PutLe(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = uint8_t(value >> (8 * i));
}

}  // namespace

std::array<uint8_t, kWavHeaderBytes> WavHeader(int rate, uint32_t data_bytes) {
  std::array<uint8_t, kWavHeaderBytes> header = {'R', 'I', 'F', 'F', 0,   0, 0, 0, 'W', 'A', 'V',
                                                 'E', 'f', 'm', 't', ' ', 0, 0, 0, 0,   0,   0};
  uint8_t* h = header.data();
  PutLe(h + 4, 36 + data_bytes, 4);
  PutLe(h + 16, 16, 4);  // format chunk size
  PutLe(h + 20, 1, 2);   // PCM
  PutLe(h + 22, 1, 2);   // mono
  PutLe(h + 24, uint32_t(rate), 4);
  PutLe(h + 28, uint32_t(rate) * 2, 4);  // bytes per second
  PutLe(h + 32, 2, 2);                   // bytes per frame
  PutLe(h + 34, 16, 2);                  // bits per sample
  h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
  PutLe(h + 40, data_bytes, 4);
  return header;
}

WavWriter::~WavWriter() {
  if (file_) std::fclose(file_);
}

bool WavWriter::Fail(int error) {
  if (error_ == 0) error_ = error ? error : EIO;
  return false;
}

bool WavWriter::Open(const std::string& path, int rate) {
  rate_ = rate;
  data_bytes_ = 0;
  error_ = 0;
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return Fail(errno);
  const auto header = WavHeader(rate_, 0);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) return Fail(errno);
  return true;
}

bool WavWriter::Append(const int16_t* samples, int frames) {
  if (!file_ || error_) return false;
  // A longer sound does not fit the header's sizes: the capture fails and
  // the file keeps what fitted.
  if (data_bytes_ + uint64_t(frames) * 2 > kMaxWavDataBytes) return Fail(EFBIG);
  uint8_t bytes[2 * 1024];
  for (int done = 0; done < frames;) {
    const int run = std::min(frames - done, 1024);
    // Little-endian whatever the host's order.
    for (int i = 0; i < run; ++i) {
      bytes[2 * i] = uint8_t(uint16_t(samples[done + i]) & 0xFF);
      bytes[2 * i + 1] = uint8_t(uint16_t(samples[done + i]) >> 8);
    }
    errno = 0;
    if (std::fwrite(bytes, 1, size_t(run) * 2, file_) != size_t(run) * 2) return Fail(errno);
    done += run;
  }
  data_bytes_ += uint64_t(frames) * 2;
  return true;
}

bool WavWriter::Close() {
  if (!file_) return false;
  FILE* file = file_;
  file_ = nullptr;
  // A sound grown too long still gets the sizes of what was written, so
  // the file is a valid WAV of its first part; the capture still fails.
  if (!error_ || error_ == EFBIG) {
    const auto header = WavHeader(rate_, uint32_t(data_bytes_));
    errno = 0;
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file) != header.size())
      Fail(errno);
  }
  errno = 0;
  if (std::fclose(file) != 0) Fail(errno);
  return error_ == 0;
}

}  // namespace host
