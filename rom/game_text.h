#pragma once

// The games' one-byte character encoding: the small table the editor was first written with
// (DecodeGameText, on HexText), and the games' full character tables, one per script, that
// names are read and written with.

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

enum class Charset {
    // The English, French, German, Italian and Spanish games.
    Western,
    // The Japanese games.
    Japanese,
};

// A record of game text read with a game's full character table.
struct GameTextRecord {
    // UTF-8; a line break (0xFE) is "\n", a byte without a character its code as \xNN (a
    // control code \xFD).
    std::string text;
    // Whether a 0xFF ended the text within the record.
    bool terminated = false;
    // The bytes before the end that have no character (control codes among them).
    int unknownBytes = 0;
};

GameTextRecord DecodeRecord(std::span<const std::uint8_t> record, Charset charset);

// Whether the byte stands for a printable character of the table (not the end, a line break or
// the start of a control sequence).
bool IsGameCharacter(std::uint8_t byte, Charset charset);

// Encodes UTF-8 text with the full table (without a terminator); nullopt when a character has no
// byte.
std::optional<std::vector<std::uint8_t>> EncodeText(std::string_view text, Charset charset);

} // namespace rom
