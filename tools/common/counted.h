// A count and its noun, in the singular for one: "1 instrument", "2
// instruments", "0 bytes".
#pragma once

#include <cstddef>
#include <string>

namespace tools {

// plural defaults to singular + "s".
std::string Counted(size_t count, const std::string& singular, const std::string& plural = "");

}  // namespace tools
