// What the host reads of the graphics layer: the screen's size, its
// pixels as palette indices, the palette, and a counter that grows on
// every change. The host only reads; everything else of graphics is the
// program's.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

using Screen = std::array<uint8_t, kScreenWidth * kScreenHeight>;

const Screen& Pixels();
uint8_t PixelAt(int x, int y);
// Palette entry e shows the standard colour Palette()[e].
const std::array<uint8_t, 16>& Palette();
// Standard VGA colour values for the 16 colours.
std::array<uint8_t, 3> StandardRgb(int colour);
// Grows on every change of the screen or the palette.
uint64_t ScreenVersion();

}  // namespace gfx
