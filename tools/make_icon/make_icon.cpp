// Makes the desktop icon from the editor's own screen: a square taken from
// a screen capture, scaled down to each icon size.
//
//   make_icon SCREEN.png X Y SIDE OUT.png SIZE [OUT.png SIZE ...]
//
// The square of SIDE pixels whose top left corner is X, Y becomes each
// SIZE x SIZE PNG.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

namespace {

constexpr int kChannels = 3;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "make_icon: %s\n", message.c_str());
  std::exit(1);
}

int Number(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < 1 || value > 4096) Fail(std::string("not a size: ") + text);
  return int(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7 || (argc - 5) % 2 != 0) Fail("usage: make_icon SCREEN.png X Y SIDE OUT.png SIZE [OUT.png SIZE ...]");
  int width = 0, height = 0, channels = 0;
  unsigned char* screen = stbi_load(argv[1], &width, &height, &channels, kChannels);
  if (!screen) Fail(std::string(argv[1]) + ": " + stbi_failure_reason());
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), side = Number(argv[4]);
  if (x < 0 || y < 0 || x + side > width || y + side > height) Fail("the square lies outside the screen");
  for (int i = 5; i + 1 < argc; i += 2) {
    const int size = Number(argv[i + 1]);
    std::vector<unsigned char> icon(size_t(size) * size_t(size) * kChannels);
    const unsigned char* corner = screen + (size_t(y) * size_t(width) + size_t(x)) * kChannels;
    // The box filter averages whole pixels: the screen's lines stay crisp
    // where a smoother filter would ring around them.
    if (!stbir_resize_uint8_generic(corner, side, side, width * kChannels, icon.data(), size, size, size * kChannels,
                                    kChannels, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX,
                                    STBIR_COLORSPACE_SRGB, nullptr))
      Fail("cannot scale to " + std::to_string(size));
    if (!stbi_write_png(argv[i], size, size, kChannels, icon.data(), size * kChannels))
      Fail(std::string(argv[i]) + ": cannot be written");
  }
  stbi_image_free(screen);
  return 0;
}
