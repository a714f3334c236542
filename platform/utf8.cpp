/*
 * Reads a character's length from its lead byte and counts characters by stepping over them.
 */
#include "platform/utf8.h"

namespace platform {

std::size_t utf8CharLength(std::string_view text, std::size_t pos)
{
    // `pos` must lie inside the text; nothing checks it here.
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
    }
    // Tested first, so the loop below cannot read past the end.
    if (pos + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

std::size_t utf8CharCount(std::string_view text)
{
    std::size_t count = 0;
    // Each step is at least 1, so the loop ends.
    for (std::size_t pos = 0; pos < text.size(); pos += utf8CharLength(text, pos)) {
        ++count;
    }
    return count;
}

} // namespace platform
