// Command-line numbers read strictly: the whole text must be the number,
// in plain decimal digits and inside its range ("nan", "inf", "abc",
// "48000x", "0x10", "1e-5" are refused).
#pragma once

#include <string>

namespace tools {

bool ParseInteger(const std::string& text, long low, long high, long& value);
bool ParseDecimal(const std::string& text, double low, double high, double& value);

}  // namespace tools
