#pragma once

// The two conversions of number text that the working fields and profiles go through.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rom {

// The number the text begins with, after leading blanks: optional sign, digits with an optional
// fraction and exponent. 0 when the text does not begin with a number; never fails.
double LeadingNumber(std::string_view text);

// The whole text as a number, blanks around it allowed: a decimal number as above, or a hexadecimal
// integer written "&H1F" or "0x1F". nullopt for anything else, the empty text included.
std::optional<double> FullNumber(std::string_view text);

// Rounds to the nearest integer, halves to even; nullopt outside the signed 32-bit range or for
// NaN.
std::optional<std::int32_t> RoundToInt32(double value);

// The two conversions followed by the rounding.
std::optional<std::int32_t> LeadingInt32(std::string_view text);
std::optional<std::int32_t> FullInt32(std::string_view text);

} // namespace rom
