// Screens as PNG files: palette indices out, palette indices back in.
#pragma once

#include <string>

#include "platform/graphics/screen.h"

namespace host {

// Writes the screen as an RGB PNG, each index shown through the palette
// (palette[i] is the standard colour that entry i shows).
bool WriteScreenPng(const std::string& path, const gfx::Screen& screen, const std::array<uint8_t, 16>& palette);
// Reads a 640 x 480 PNG back into standard colour indices (each pixel the
// nearest of the 16 standard colours). False when it cannot be read.
bool ReadScreenPng(const std::string& path, gfx::Screen& screen);

}  // namespace host
