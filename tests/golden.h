// Goldens: files under tests/golden/ that a test's output must equal.
// One switch rewrites them all: run the tests with GOLDEN_UPDATE=1, then
// look at the change with git diff before committing it.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test {

// tests/golden/FILE_NAME in the source tree.
std::string GoldenPath(const std::string& file_name);
// True when this run rewrites goldens instead of comparing with them.
bool UpdatingGoldens();
// Compares text with tests/golden/FILE_NAME (or rewrites it).
::testing::AssertionResult TextMatchesGolden(const std::string& file_name, const std::string& text);

}  // namespace test
