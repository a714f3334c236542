#pragma once

// The move tutors of the demo images of FireRed, LeafGreen and Emerald: the tutors' moves as the
// games list them and a made-up compatibility pattern (the same for species seven apart, as the
// TM/HM masks, so the demo's families agree), at the version's own places with the game's
// pointers to them at their words.

#include "rom/demo/demo_rom.h"
#include "rom/tutor_tables.h"

#include <cstdint>
#include <vector>

namespace rom::demo {

// The tutors' moves of a layout's game; empty for Ruby and Sapphire.
std::vector<std::uint16_t> DemoTutorMoves(const DemoRomLayout& layout);
// One mask a species; species 0 and the unused slots 252..276 learn nothing.
std::vector<TutorMask> DemoTutorCompatibility(const DemoRomLayout& layout);

// Lays both tables and their pointers into image, after every other table, where the version's
// places are known; throws RomError when a byte it needs is taken.
void PlaceDemoTutors(std::vector<std::uint8_t>& image, const DemoRomLayout& layout);

} // namespace rom::demo
