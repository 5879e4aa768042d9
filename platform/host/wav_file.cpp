// 16-bit mono PCM WAV files.

#include "platform/host/wav_file.h"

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

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int rate) {
  const auto header = WavHeader(rate, uint32_t(samples.size() * 2));
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
  for (int16_t sample : samples) {
    uint8_t bytes[2] = {uint8_t(uint16_t(sample) & 0xFF), uint8_t(uint16_t(sample) >> 8)};
    ok = ok && std::fwrite(bytes, 1, 2, file) == 2;
  }
  return std::fclose(file) == 0 && ok;
}

}  // namespace host
