// Screens as PNG files of palette indices, written and read back.

#include "platform/host/png_file.h"

#include <cstdio>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// Internal copies, so that other users of stb in the same program do not clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_WRITE_STATIC
#include <stb_image.h>
#include <stb_image_write.h>

namespace host {

bool WriteScreenPng(const std::string& path, const gfx::Screen& screen, const std::array<uint8_t, 16>& palette) {
  std::vector<uint8_t> rgb(screen.size() * 3);
  for (size_t i = 0; i < screen.size(); ++i) {
    auto colour = gfx::StandardRgb(palette[screen[i] & 15]);
    rgb[i * 3 + 0] = colour[0];
    rgb[i * 3 + 1] = colour[1];
    rgb[i * 3 + 2] = colour[2];
  }
  // Encoded in memory and written here: stb's own file writer does not
  // look at what fwrite and fclose answer, so a full disk would pass.
  int length = 0;
  unsigned char* png =
      stbi_write_png_to_mem(rgb.data(), gfx::kScreenWidth * 3, gfx::kScreenWidth, gfx::kScreenHeight, 3, &length);
  if (!png) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file && std::fwrite(png, 1, size_t(length), file) == size_t(length);
  if (file) ok = std::fclose(file) == 0 && ok;
  STBIW_FREE(png);
  return ok;
}

bool ReadScreenPng(const std::string& path, gfx::Screen& screen) {
  int width = 0, height = 0, channels = 0;
  uint8_t* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
  if (!data) return false;
  bool fits = width == gfx::kScreenWidth && height == gfx::kScreenHeight;
  if (fits) {
    for (size_t i = 0; i < screen.size(); ++i) {
      int best = 0, best_distance = 1 << 30;
      for (int colour = 0; colour < 16; ++colour) {
        auto rgb = gfx::StandardRgb(colour);
        int dr = data[i * 3] - rgb[0], dg = data[i * 3 + 1] - rgb[1], db = data[i * 3 + 2] - rgb[2];
        int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) best = colour, best_distance = distance;
      }
      screen[i] = uint8_t(best);
    }
  }
  stbi_image_free(data);
  return fits;
}

}  // namespace host
