#pragma once

// The item table of every game: one 44-byte record an item, item 0 first (name, 14 bytes of game
// text; its id, u16 at +0x0E; ...; the GBA address of its bag description at +0x14; ...). The
// TM/HM items are items 289..346, TM01..TM50 then HM01..HM08. FireRed's and LeafGreen's TM/HM
// items point at the move descriptions of the moves they teach; Ruby's, Sapphire's and Emerald's
// have texts of their own. The table is found where the game's code reads it (its ItemId_*
// routines, the header block of FireRed, LeafGreen and Emerald) and verified before it is read.

#include "rom/table_rules.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace rom {

inline constexpr std::int32_t kItemRecordBytes = 44;
inline constexpr std::int32_t kItemIdAt = 0x0E;
inline constexpr std::int32_t kItemDescriptionAt = 0x14;
inline constexpr std::int32_t kItemNameBytes = 14;
// TM01's item; the machines' items follow in machine order.
inline constexpr int kFirstMachineItem = 289;
// FireRed, LeafGreen and Emerald keep the item table's GBA address at 0x1C8 of the header block.
inline constexpr std::int64_t kItemTablePointerAt = 0x1C8;

const TableRules& ItemTableSpec();

// The items of the game's table: Ruby and Sapphire 349, FireRed and LeafGreen 375, Emerald 377.
int ItemCountOf(Game game);

// The item that is the machine (0..57), nullopt for a machine without one.
std::optional<int> MachineItem(int machine);

// The description pointer of item in the table's bytes (item 0 first); nullopt past the table.
std::optional<std::uint32_t> ItemDescriptionPointer(std::span<const std::uint8_t> table, int item);

} // namespace rom
