#pragma once

#include <string>

namespace player {

// Float to int by truncation toward zero, saturating at the int range (NaN gives 0), so that
// sizes and positions from any source convert without undefined behaviour.
int truncateToInt(float value);

// The integer value of the leading digits, the way atoi reads them (leading blanks, an optional
// sign, then digits; no digits gives 0), saturating at the int range.
int leadingInteger(const std::string& text);

// The decimal value at the start of the text (leading blanks, an optional sign), read in the
// "C" locale whatever the process locale is; no number gives 0.
float leadingDecimal(const std::string& text);

// A positive scale written with at most two significant digits in shortest form, "C" locale:
// 0.5 -> "0.5", 0.75 -> "0.75", 1/3 -> "0.33".
std::string formatScale(float value);

} // namespace player
