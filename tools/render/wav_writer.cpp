#include "wav_writer.h"

#include <cstdio>

namespace {

void PutWord(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8));
}
void PutLong(std::vector<uint8_t>& out, uint32_t v) {
  PutWord(out, uint16_t(v & 0xFFFF));
  PutWord(out, uint16_t(v >> 16));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteMonoWav(const std::string& path, int rate, const std::vector<int16_t>& samples) {
  const uint32_t data_bytes = uint32_t(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + data_bytes);
  PutTag(out, "RIFF");
  PutLong(out, 36 + data_bytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLong(out, 16);
  PutWord(out, 1);  // PCM
  PutWord(out, 1);  // mono
  PutLong(out, uint32_t(rate));
  PutLong(out, uint32_t(rate) * 2);  // bytes per second
  PutWord(out, 2);                   // bytes per frame
  PutWord(out, 16);                  // bits per sample
  PutTag(out, "data");
  PutLong(out, data_bytes);
  for (int16_t s : samples) PutWord(out, uint16_t(s));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}
