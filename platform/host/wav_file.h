// 16-bit mono PCM WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int rate);

}  // namespace host
