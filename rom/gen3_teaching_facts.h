#pragma once

// Where the retail versions keep the tables of who learns what beyond the TM/HM ones: the
// evolution table, the move tutors' moves and compatibility, the item table and the move
// descriptions, with the words of the image that point to each. Leads like every fact: a place is
// verified in the ROM before it is read, and a hack is followed through the game's pointers.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace rom {

struct TeachingTableFact {
    // 0 where the version has no such table (Ruby and Sapphire have no tutors).
    std::int64_t offset = 0;
    std::int32_t records = 0;
    std::int32_t recordBytes = 0;
    std::int32_t slotCount = 0;
    // File offsets of the words holding the table's GBA address.
    std::array<std::int64_t, 16> slots{};

    bool present() const { return offset != 0; }
    std::span<const std::int64_t> pointerSlots() const
    {
        return std::span(slots).first(std::size_t(slotCount));
    }
};

struct TeachingFacts {
    std::string_view gameCode;
    int revision = 0;
    // 40 bytes a species: five of (method u16, parameter u16, target species u16, padding u16).
    TeachingTableFact evolutions;
    // u16 move numbers, one a tutor.
    TeachingTableFact tutorMoves;
    // One mask a species, 2 bytes (FireRed, LeafGreen) or 4 (Emerald); bit n: tutor n.
    TeachingTableFact tutorCompatibility;
    // 44 bytes an item; the description pointer at +0x14.
    TeachingTableFact items;
    // One GBA address a move, moves 1.. (move 0 has none).
    TeachingTableFact moveDescriptions;
};

std::span<const TeachingFacts> AllTeachingFacts();
// The facts of a version by game code and revision (0, 1, 2, and 10 for the later FireRed and
// LeafGreen build); nullptr for one without facts.
const TeachingFacts* FindTeachingFacts(std::string_view gameCode, int revision);

} // namespace rom
