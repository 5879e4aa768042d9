// Command-line numbers read strictly.

#include "tools/common/numbers.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tools {
namespace {

// strtol and strtod skip leading blanks; a number here starts at once.
bool StartsLikeANumber(const std::string& text) {
  return !text.empty() &&
         (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+' || text[0] == '.');
}

// Digits with at most one point among them, after an optional sign: no
// exponent, no hexadecimal, nothing strtod would take beyond that.
bool IsPlainDecimal(const std::string& text) {
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i])))
      digits = true;
    else if (text[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digits;
}

}  // namespace

bool ParseInteger(const std::string& text, long low, long high, long& value) {
  if (!StartsLikeANumber(text)) return false;
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

bool ParseDecimal(const std::string& text, double low, double high, double& value) {
  if (!StartsLikeANumber(text) || !IsPlainDecimal(text)) return false;
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

}  // namespace tools
