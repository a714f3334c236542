/*
 * Maps a place's source to the word messages show for it, and a table kind to the rules object
 * that describes it. Callers walk the kinds in the fixed order given here and fetch the rules for
 * each.
 */
#include "rom/table_rules.h"

#include "rom/battle_moves.h"
#include "rom/hm_moves.h"
#include "rom/item_table.h"
#include "rom/move_descriptions.h"
#include "rom/move_names.h"
#include "rom/species_names.h"
#include "rom/tm_list.h"
#include "rom/tmhm_compatibility.h"

#include <array>

namespace rom {

std::string_view SourceName(PlaceSource source)
{
    switch (source) {
    case PlaceSource::Profile:
        return "profile";
    case PlaceSource::HeaderPointer:
        return "header block";
    case PlaceSource::PointerSlot:
        return "pointer slot";
    case PlaceSource::StructureScan:
        return "scan";
    case PlaceSource::ContentSearch:
        return "search";
    case PlaceSource::Routine:
        return "the game's code";
    }
    // Reached only by a value outside the enum, as every enumerator returns above.
    return "?";
}

const TableRules& RulesOf(TableKind kind)
{
    switch (kind) {
    case TableKind::MoveNames:
        return MoveNamesSpec();
    case TableKind::TmList:
        return TmListSpec();
    case TableKind::Compatibility:
        return CompatibilitySpec();
    case TableKind::SpeciesNames:
        return SpeciesNamesSpec();
    case TableKind::BattleMoves:
        return BattleMovesSpec();
    case TableKind::HmMoveList:
        return HmMoveListSpec();
    case TableKind::Items:
        return ItemTableSpec();
    case TableKind::MoveDescriptions:
        return MoveDescriptionsSpec();
    }
    // A reference cannot be null, so a value outside the enum gets the move-name rules.
    return MoveNamesSpec();
}

// The order must match the enum's: LocatedTables keeps one finding per kind in this order and
// indexes by the enum value, so HmMoveList is 5 in both.
std::span<const TableKind> AllTableKinds()
{
    // The HM move list repeats the TM/HM list's HM entries, so it comes after that list.
    static constexpr std::array<TableKind, 8> kKinds = {
        TableKind::MoveNames,    TableKind::TmList,          TableKind::Compatibility,
        TableKind::SpeciesNames, TableKind::BattleMoves,     TableKind::HmMoveList,
        TableKind::Items,        TableKind::MoveDescriptions};
    // The span only points at the array, which outlives the call because it is static.
    return kKinds;
}

} // namespace rom
