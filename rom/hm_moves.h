#pragma once

// The HM move list of every game (Ruby, Sapphire, FireRed, LeafGreen, Emerald): the moves of
// HM01..HM08 as little-endian u16 move numbers, ended by 0xFFFF, which the game reads to refuse
// forgetting an HM move. It repeats the last eight entries of the TM/HM list, so an HM that teaches
// another move must change here too, or the new move is forgettable and the old one is not.

#include "rom/byte_change.h"
#include "rom/table_rules.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rom {

inline constexpr std::uint16_t kHmMoveListEnd = 0xFFFF;
// Eight moves and the end mark.
inline constexpr std::int32_t kHmMoveListBytes = 18;

// Whether the game keeps such a list: each of the five (game codes AXV*, AXP*, BPR*, BPG*, BPE*).
bool HasHmMoveList(std::string_view gameCode);

// The list's rules: found by its content, the HM entries of the TM/HM list and the end mark.
const TableRules& HmMoveListSpec();

// The list's bytes for the eight HM moves.
std::vector<std::uint8_t> EncodeHmMoveList(std::span<const std::uint16_t> hmMoves);

// The moves before the end mark; nullopt when no end mark lies within the bytes.
std::optional<std::vector<std::uint16_t>> DecodeHmMoveList(std::span<const std::uint8_t> bytes);

// The one 2-aligned place of image that holds the list for these eight HM moves; nullopt when
// there is none or more than one, since then nothing says which the game reads. The TM/HM list
// at tmHmList ends with the same eight moves; 0xFFFF after it makes no HM move list.
std::optional<std::int64_t> FindHmMoveList(std::span<const std::uint8_t> image,
                                           std::span<const std::uint16_t> hmMoves,
                                           std::optional<std::int64_t> tmHmList = std::nullopt);

// The bytes of the list (bytes, as it lies now) that change to give the HM moves wanted. Throws
// RomError unless bytes is a whole list and wanted eight moves.
std::vector<ByteChange> HmMoveListChanges(std::span<const std::uint8_t> bytes,
                                          std::span<const std::uint16_t> wanted);

} // namespace rom
