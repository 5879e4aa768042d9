// 16-bit mono PCM WAV files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

constexpr size_t kWavHeaderBytes = 44;

// The header of a WAV file whose data chunk holds data_bytes bytes of
// 16-bit mono samples at rate frames per second.
std::array<uint8_t, kWavHeaderBytes> WavHeader(int rate, uint32_t data_bytes);

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int rate);

}  // namespace host
