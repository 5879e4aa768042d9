// 16-bit mono PCM WAV files.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace host {

constexpr size_t kWavHeaderBytes = 44;

// The header of a WAV file whose data chunk holds data_bytes bytes of
// 16-bit mono samples at rate frames per second.
std::array<uint8_t, kWavHeaderBytes> WavHeader(int rate, uint32_t data_bytes);

// The data chunk of a WAV file holds at most this many bytes.
constexpr uint64_t kMaxWavDataBytes = 0xFFFFFFFFull - 36;

// A WAV file written as the sound is made: the header goes first with its
// sizes open and is completed by Close, so memory stays flat however long
// the sound. Once anything fails nothing more is written and error() says
// why (an errno).
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::string& path, int rate);
  bool Append(const int16_t* samples, int frames);
  // Completes the header and closes the file; false when anything failed.
  bool Close();
  bool is_open() const { return file_ != nullptr; }
  int error() const { return error_; }

 private:
  bool Fail(int error);

  FILE* file_ = nullptr;
  int rate_ = 0;
  uint64_t data_bytes_ = 0;
  int error_ = 0;
};

}  // namespace host
