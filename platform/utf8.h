#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Bytes of the UTF-8 character starting at `pos` (1 to 4); a malformed or
// cut-off sequence counts as one byte, so every byte belongs to a character.
std::size_t utf8CharLength(std::string_view text, std::size_t pos);

std::size_t utf8CharCount(std::string_view text);

} // namespace platform
