// Screens as PNG files for the tests, and the golden-screen check.

#include "tests/png_support.h"

#include <sstream>

#include "platform/host/png_file.h"
#include "tests/golden.h"

namespace {
// Palette entry i shows standard colour i.
std::array<uint8_t, 16> StandardPalette() {
  std::array<uint8_t, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[size_t(i)] = uint8_t(i);
  return palette;
}

std::string GoldenPath(const std::string& name) { return test::GoldenPath(name + ".png"); }

// Differing pixels white, equal ones dimmed to dark grey over black.
gfx::Screen DiffScreen(const gfx::Screen& actual, const gfx::Screen& golden) {
  gfx::Screen diff{};
  for (size_t i = 0; i < diff.size(); ++i) diff[i] = actual[i] != golden[i] ? 15 : (actual[i] ? 8 : 0);
  return diff;
}
}  // namespace

bool WritePalettePng(const std::string& path, const gfx::Screen& screen) {
  return host::WriteScreenPng(path, screen, StandardPalette());
}

bool ReadPalettePng(const std::string& path, gfx::Screen& screen) { return host::ReadScreenPng(path, screen); }

::testing::AssertionResult ScreenMatchesGolden(const std::string& name) {
  return ScreenMatchesGolden(name, gfx::Pixels());
}

::testing::AssertionResult ScreenMatchesGolden(const std::string& name, const gfx::Screen& actual) {
  if (test::UpdatingGoldens()) {
    if (!WritePalettePng(GoldenPath(name), actual))
      return ::testing::AssertionFailure() << "cannot write " << GoldenPath(name);
    return ::testing::AssertionSuccess();
  }
  gfx::Screen golden{};
  if (!ReadPalettePng(GoldenPath(name), golden))
    return ::testing::AssertionFailure() << "no golden " << GoldenPath(name) << " (run with GOLDEN_UPDATE=1)";
  int differing = 0;
  int first = -1;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == golden[i]) continue;
    if (first < 0) first = int(i);
    ++differing;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  WritePalettePng(name + "_actual.png", actual);
  WritePalettePng(name + "_diff.png", DiffScreen(actual, golden));
  int x = first % gfx::kScreenWidth;
  int y = first / gfx::kScreenWidth;
  std::ostringstream message;
  message << differing << " pixels differ from " << GoldenPath(name) << "; the first at (" << x << ", " << y
          << "): " << int(actual[size_t(first)]) << " instead of " << int(golden[size_t(first)]) << "; see " << name
          << "_actual.png and " << name << "_diff.png";
  return ::testing::AssertionFailure() << message.str();
}
