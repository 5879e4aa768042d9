// Goldens: files under tests/golden/ that a test's output must equal.

#include "tests/golden.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace test {

std::string GoldenPath(const std::string& file_name) {
  return std::string(KLANGFORMER_SOURCE_DIR) + "/tests/golden/" + file_name;
}

bool UpdatingGoldens() {
  const char* update = std::getenv("GOLDEN_UPDATE");
  return update != nullptr && std::string(update) == "1";
}

::testing::AssertionResult TextMatchesGolden(const std::string& file_name, const std::string& text) {
  const std::string path = GoldenPath(file_name);
  if (UpdatingGoldens()) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden " << path << " (run with GOLDEN_UPDATE=1)";
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text == golden) return ::testing::AssertionSuccess();
  // The first differing line says more than two whole logs.
  size_t line = 1, at = 0;
  while (at < text.size() && at < golden.size() && text[at] == golden[at]) line += text[at++] == '\n';
  return ::testing::AssertionFailure() << "differs from " << path << " from line " << line;
}

}  // namespace test
