// A 16-bit mono PCM WAV file, written in one go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WriteMonoWav(const std::string& path, int rate, const std::vector<int16_t>& samples);
