// A count and its noun.

#include "tools/common/counted.h"

namespace tools {

std::string Counted(size_t count, const std::string& singular, const std::string& plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural.empty() ? singular + "s" : plural);
}

}  // namespace tools
