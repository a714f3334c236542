/*
 * Looks up where a retail version keeps a table, and gives a table its name for messages.
 */
#include "rom/code_facts.h"

namespace rom {

// Both table and version must match, with no fallback to another revision; null means no such
// place is listed. The result points into what RetailPlaces() returns, so the caller does not own
// it.
const RetailPlace* FindRetailPlace(VersionId version, FactTable table)
{
    for (const RetailPlace& place : RetailPlaces()) {
        if (place.table == table && place.version == version) {
            return &place;
        }
    }
    return nullptr;
}

std::string_view FactTableName(FactTable table)
{
    switch (table) {
    case FactTable::MoveNames:
        return "the move-name table";
    case FactTable::TmList:
        return "the TM table";
    case FactTable::Compatibility:
        return "the compatibility table";
    case FactTable::SpeciesNames:
        return "the species-name table";
    case FactTable::BattleMoves:
        return "the battle-move table";
    case FactTable::HmMoves:
        return "the HM move list";
    case FactTable::TutorMoves:
        return "the tutor move list";
    case FactTable::TutorCompatibility:
        return "the tutor compatibility table";
    case FactTable::LevelUpLearnsets:
        return "the level-up learnsets";
    case FactTable::EggMoves:
        return "the egg moves";
    case FactTable::Items:
        return "the item table";
    case FactTable::MoveDescriptions:
        return "the move descriptions";
    case FactTable::Evolutions:
        return "the evolution table";
    case FactTable::TmListCopy:
        return "the unused copy of the TM table";
    }
    // Reached only by a value outside the cases above, such as a new enumerator without one.
    return "a table";
}

} // namespace rom
