#pragma once

// The games' one-byte character encoding of move names.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

// Decodes HexText two digits at a time into UTF-8 display text; "FF" ends the record and codes
// outside the character table produce nothing.
std::string DecodeGameText(std::string_view hexText);

// The same decoding on the record's bytes as they lie in the ROM.
std::string DecodeGameBytes(std::span<const std::uint8_t> record);

// Encodes UTF-8 text into game bytes (without a terminator); nullopt when a character has no code.
std::optional<std::vector<std::uint8_t>> EncodeGameText(std::string_view text);

} // namespace rom
