#pragma once

// The evolution table: for each species, species 0 first, five entries of (method u16, parameter
// u16, target species u16, two bytes of padding), 40 bytes a species; method 0 ends nothing but
// marks an unused entry. Found where the game's code points to it (the version's known pointer
// words, followed even when a hack moved the table) and checked before it is read. Nothing here
// writes it: it is read to compare a species' compatibility with its family's.

#include "rom/rom_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rom {

inline constexpr int kEvolutionsPerSpecies = 5;
inline constexpr std::int32_t kEvolutionRecordBytes = 8 * kEvolutionsPerSpecies;
// The highest method of the five games (15: evolves by beauty).
inline constexpr int kLastEvolutionMethod = 15;

struct Evolution {
    std::uint16_t method = 0;
    std::uint16_t parameter = 0;
    std::uint16_t target = 0;

    bool operator==(const Evolution&) const = default;
};

// Each species' evolutions, element s for species s, unused entries left out.
using EvolutionTable = std::vector<std::vector<Evolution>>;

// What a place must show to be read as the evolution table of speciesCount species: whole records,
// species 0 evolving into nothing, each used entry a known method leading to a species 1.. of the
// table with zero padding, each unused entry all zero, and at least one evolution. Returns the
// first failure in words; nullopt when the bytes pass.
std::optional<std::string> CheckEvolutionBytes(std::span<const std::uint8_t> bytes,
                                               int speciesCount);
// Throws RomError unless bytes hold whole records.
EvolutionTable DecodeEvolutions(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeEvolutions(const EvolutionTable& table);

struct EvolutionFinding {
    std::optional<EvolutionTable> table;
    std::int64_t offset = 0;
    // How it was found ("the game's pointer at 0x42F6C") or, without a table, why not.
    std::string origin;
    std::string problem;
};

// Finds the table through the version's pointer words (their GBA address, wherever it leads),
// then at the version's known place, and reads and checks it.
EvolutionFinding FindEvolutionTable(const RomImage& rom, int speciesCount);

} // namespace rom
