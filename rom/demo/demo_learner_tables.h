#pragma once

// The tables of who learns which machine in the demo images: species names, the TM/HM
// compatibility table, the battle moves and, in FireRed and LeafGreen, the HM move list, with
// the game's pointers to them where the version is known. BuildDemoRom lays them out.

#include "rom/battle_moves.h"
#include "rom/demo/demo_layout.h"
#include "rom/tmhm_compatibility.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rom::demo {

struct DemoLearnerPlaces {
    // Right before the move names' record 0, as the games keep them.
    std::int32_t speciesNames = 0;
    // The version's own place where it is known, otherwise just past the TM/HM list.
    std::int32_t compatibility = 0;
    std::int32_t battleMoves = 0;
    // FireRed and LeafGreen only.
    std::optional<std::int32_t> hmMoveList;
    // Where the game's code keeps its pointer to the compatibility table, for known versions.
    std::optional<std::int32_t> compatibilityPointerSlot;
    // The header block's species-name pointer of FireRed, LeafGreen and Emerald.
    std::optional<std::int32_t> speciesNamesPointerSlot;
};

// The places for a layout; throws RomError when they leave the image.
DemoLearnerPlaces LearnerPlacesOf(const DemoRomLayout& layout);

// The English species names, element s naming species s (412, the placeholder first).
const std::vector<std::string>& DemoSpeciesNames();
// One mask per species: a fixed pattern over the used species; species 0 and the unused slots
// 252..276 learn nothing.
const std::vector<LearnMask>& DemoCompatibility();
// The masks a layout's image holds: DemoCompatibility(), with the evolution gaps' cells
// (rom/demo/demo_evolutions.h) where asked.
std::vector<LearnMask> DemoCompatibilityFor(const DemoRomLayout& layout);

// Moves 0..354; the machines' moves with their types and powers in the games, the rest a fixed
// pattern.
const std::vector<BattleMove>& DemoBattleMoves();

// Species names as the Western games' text encodes them (no terminator); throws RomError for a
// character the names do not use.
std::vector<std::uint8_t> EncodeDemoSpeciesName(const std::string& name);

// Lays the tables and pointers into image, which BuildDemoRom has filled for layout; throws
// RomError when a table would overlap another.
void PlaceDemoLearnerTables(std::vector<std::uint8_t>& image, const DemoRomLayout& layout);

} // namespace rom::demo
