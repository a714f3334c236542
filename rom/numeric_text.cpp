/*
 * Reads numbers out of text in two ways: one takes whatever number the text begins with, the other
 * demands that the whole text be a number. Both measure the decimal part with the same scan before
 * the C library converts it, so forms strtod would accept by itself, such as "inf", do not reach
 * it. Hexadecimal belongs to the strict way alone. The Int32 forms add the rounding step, which
 * also refuses values that do not fit.
 */
#include "rom/numeric_text.h"

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace rom {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// Length of the decimal number at the start of text (sign, digits, fraction, exponent); 0 if none.
std::size_t decimalLength(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    // "5." and ".5" both count as numbers; a lone "." or sign has no digit and gives length 0.
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    // An exponent counts only when digits follow it: "2e" is the number 2 and a letter.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // j looks ahead and i follows only once a digit is found, so a bare "e" or "e+" stays
        // outside the number.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

// Parsed in the C locale: these texts use "." as the decimal point whatever the user's locale.
double parseDecimal(std::string_view number)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // strtod_l needs a terminating zero, which a string_view does not promise.
    const std::string copy(number);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

std::optional<double> parseHex(std::string_view digits)
{
    if (digits.empty()) {
        return std::nullopt;
    }
    double value = 0;
    for (const char c : digits) {
        int digit;
        if (isDigit(c)) {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        // "1F" goes 1, then 1 * 16 + 15 = 31. A double cannot wrap on long input, so the range
        // check is left to the callers.
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

double LeadingNumber(std::string_view text)
{
    text = skipBlanks(text);
    const std::size_t length = decimalLength(text);
    return length == 0 ? 0.0 : parseDecimal(text.substr(0, length));
}

std::optional<double> FullNumber(std::string_view text)
{
    text = skipBlanks(text);
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    // A bare "0x" falls through to the decimal scan, which covers only its "0", and is refused.
    if (text.size() > 2 && (text.starts_with("&H") || text.starts_with("&h") ||
                            text.starts_with("0x") || text.starts_with("0X"))) {
        return parseHex(text.substr(2));
    }
    const std::size_t length = decimalLength(text);
    if (length == 0 || length != text.size()) {
        return std::nullopt;
    }
    return parseDecimal(text);
}

std::optional<std::int32_t> RoundToInt32(double value)
{
    if (std::isnan(value)) {
        return std::nullopt;
    }
    // nearbyint follows the thread's current rounding mode, so the mode is set for this call and
    // put back: 2.5 gives 2, 3.5 gives 4.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    // Checked after rounding: 2147483647.4 still fits, 2147483647.5 becomes 2147483648 and is
    // refused, as is infinity.
    if (rounded < double(std::numeric_limits<std::int32_t>::min()) ||
        rounded > double(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return std::int32_t(rounded);
}

std::optional<std::int32_t> LeadingInt32(std::string_view text)
{
    return RoundToInt32(LeadingNumber(text));
}

std::optional<std::int32_t> FullInt32(std::string_view text)
{
    const std::optional<double> value = FullNumber(text);
    return value ? RoundToInt32(*value) : std::nullopt;
}

} // namespace rom
