#pragma once

// The species-name table: fixed-length records of game text, species 0 first, each ended by 0xFF
// within its record (11 bytes in the Western games, 6 in the Japanese ones). Pure work on the
// table's bytes, with the decoding of the ROM's language handed in.

#include "rom/game_text.h"
#include "rom/table_rules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

inline constexpr std::int32_t kSpeciesNameBytes = 11;
inline constexpr std::int32_t kJapaneseSpeciesNameBytes = 6;

// Turns one record's bytes into display text; DecodeGameBytes by default.
using GameTextDecoder = std::function<std::string(std::span<const std::uint8_t>)>;
const GameTextDecoder& DefaultGameTextDecoder();
// The decoder of the ROM's language that the checks and the reading share: a byte without a
// character of the language's table decodes to nothing, so that the check refuses it.
GameTextDecoder SpeciesNameDecoder(Charset charset);

const TableRules& SpeciesNamesSpec();

// The decoded names, element s naming species s. Throws RomError unless bytes hold whole records.
std::vector<std::string>
DecodeSpeciesNames(std::span<const std::uint8_t> bytes, std::int32_t recordBytes,
                   const GameTextDecoder& decode = DefaultGameTextDecoder());

// What a place must show before it is read as species names: as many whole records as expected,
// each ended by 0xFF within its length, the bytes before it all characters of the game text
// (no line break, no control code) and at least one of them. Returns the first failure in
// words; nullopt when the bytes pass.
std::optional<std::string>
CheckSpeciesNameBytes(std::span<const std::uint8_t> bytes, std::int32_t recordBytes,
                      int expectedSpecies,
                      const GameTextDecoder& decode = DefaultGameTextDecoder());

// The species a user means: a number ("25", "#25") within the table, or a name compared without
// regard to ASCII case. A name that several species share (the unused "?" slots) is refused with
// the numbers that carry it. Throws RomError saying why nothing matched.
int FindSpecies(const std::vector<std::string>& names, std::string_view text);

} // namespace rom
