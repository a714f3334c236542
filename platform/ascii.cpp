/*
 * Folds strings one byte at a time through the header's char overloads, so a result has as many
 * bytes as its input.
 */
#include "platform/ascii.h"

namespace platform {

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = asciiLower(c);
    }
    return out;
}

std::string asciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = asciiUpper(c);
    }
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Unequal sizes settle the answer and keep b[i] in range below.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace platform
