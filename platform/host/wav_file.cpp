#include "platform/host/wav_file.h"

#include <cstdio>

namespace host {
namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int rate) {
  const uint32_t data_bytes = uint32_t(samples.size() * 2);
  std::vector<uint8_t> header;
  header.insert(header.end(), {'R', 'I', 'F', 'F'});
  PutLe(header, 36 + data_bytes, 4);
  header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(header, 16, 4);  // format chunk size
  PutLe(header, 1, 2);   // PCM
  PutLe(header, 1, 2);   // mono
  PutLe(header, uint32_t(rate), 4);
  PutLe(header, uint32_t(rate) * 2, 4);  // bytes per second
  PutLe(header, 2, 2);                   // bytes per frame
  PutLe(header, 16, 2);                  // bits per sample
  header.insert(header.end(), {'d', 'a', 't', 'a'});
  PutLe(header, data_bytes, 4);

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
