// Screens as PNG files for the tests, and the golden-screen check.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"

// Writes screen with each palette index shown in its standard colour.
bool WritePalettePng(const std::string& path, const gfx::Screen& screen);
// Reads a 640 x 480 PNG back into palette indices (nearest standard colour).
bool ReadPalettePng(const std::string& path, gfx::Screen& screen);

// Compares the current screen with tests/golden/NAME.png. On a mismatch it
// writes NAME_actual.png and NAME_diff.png into the working directory and
// reports how many pixels differ and where the first one is. With
// GOLDEN_UPDATE=1 it rewrites the golden instead.
::testing::AssertionResult ScreenMatchesGolden(const std::string& name);
// The same for a screen read from a capture.
::testing::AssertionResult ScreenMatchesGolden(const std::string& name, const gfx::Screen& actual);
