#pragma once

// The evolution table of the demo images, at the version's own place with the game's pointers
// to it at their words, where the version is known. Its families are chosen so that each species
// learns what its family learns in DemoCompatibility(); a layout with evolutionGaps breaks that
// in a few known cells (DemoEvolutionGapCells) and makes one machine learned by all but a few.

#include "rom/demo/demo_layout.h"
#include "rom/evolution_table.h"
#include "rom/tmhm_compatibility.h"

#include <optional>
#include <vector>

namespace rom::demo {

// Species s evolves into species s + 7 for these s (the demo's masks repeat every seven species).
const std::vector<int>& DemoEvolvingSpecies();
EvolutionTable DemoEvolutions();

// Where the table lies for a layout; nullopt for a version without facts of it.
std::optional<std::int64_t> DemoEvolutionPlace(const DemoRomLayout& layout);

struct DemoGapCell {
    int species = 0;
    int machine = 0;
    bool learns = false;
};
// The cells evolutionGaps changes against DemoCompatibility(), each leaving one gap.
const std::vector<DemoGapCell>& DemoEvolutionGapCells();
// The machine evolutionGaps makes learned by every species that learns any, but for
// DemoNearlyUniversalMissing().
inline constexpr int kDemoNearlyUniversalMachine = 9;
const std::vector<int>& DemoNearlyUniversalMissing();

// Lays the table and its pointers into image, after every other table; throws RomError when
// a byte it needs is taken.
void PlaceDemoEvolutions(std::vector<std::uint8_t>& image, const DemoRomLayout& layout);

} // namespace rom::demo
