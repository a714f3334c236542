#pragma once

// A hack base's longer tables in the classic record formats, as the 2022 expansion-style bases
// build them: 754 moves, 1206 species, one TM/HM list of 100 TMs and 8 HMs (HM01..HM08 at
// entries 100..107), compatibility masks of 64 bits of which 58 are used, and a tutor
// compatibility mask for each of the 1206 species. The tables lie in the
// upper half of a 32 MiB Emerald image; every word of the image that pointed to a retail table
// (the routines' literal pools, the header block) points to the longer one, whose old place is
// blank, and the routines' bounds say the counts: the one asking whether a move is an HM reads
// the HMs from entry 100, the ones asking whether a species learns a machine compare with egg
// number 1206, the one naming a TM/HM item's move takes 108 items.
//
// The decoy layout adds what made a scan write into menu texts: a table of the compatibility
// table's shape that only a data word refers to, while the routines that read the real table
// are rewritten past their signatures. Nothing the game's code says tells which of the two it
// reads, so neither may be written.

#include "rom/demo/demo_layout.h"
#include "rom/tmhm_compatibility.h"
#include "rom/tutor_tables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rom::demo {

inline constexpr int kLongerMoves = 754;
inline constexpr int kLongerSpecies = 1206;
inline constexpr int kLongerTms = 100;
inline constexpr MachineSet kLongerMachines{kLongerTms, kHmMachines};

struct DemoLongerPlaces {
    // Record 0 of each, the TM01 entry of the list.
    std::int32_t moveNames = 0x1800000;
    std::int32_t speciesNames = 0x1804000;
    std::int32_t compatibility = 0x1808000;
    std::int32_t tmList = 0x180C000;
    std::int32_t battleMoves = 0x1810000;
    std::int32_t tutorCompatibility = 0x1814000;
    // The decoy layout's table of the compatibility table's shape, and the data word that refers
    // to it.
    std::int32_t decoy = 0x1820000;
    std::int32_t decoyReference = 0x1830000;
    // Where the rewritten routines keep the real table's address.
    std::int32_t rewrittenPool = 0x1830100;
};
inline constexpr DemoLongerPlaces kLongerPlaces{};

// The layout: Emerald (English), 32 MiB, the longer tables; with decoy, the decoy too.
DemoRomLayout LongerTablesLayout(bool decoy = false);
// The same image with none of the tables in a format the program knows where the routines read.
DemoRomLayout UnknownFormatLayout();

// Moves 1..754: the retail names, then made-up ones.
const std::vector<std::string>& LongerMoveNames();
// Species 0..1205: the retail names, then made-up ones.
const std::vector<std::string>& LongerSpeciesNames();
// TM01..TM100, HM01..HM08.
const std::vector<std::uint16_t>& LongerTmMoves();
// Species 0..1205, bits 0..57 used.
const std::vector<LearnMask>& LongerCompatibility();
// Species 0..1205: the retail tutor masks, then the pattern repeated.
const std::vector<TutorMask>& LongerTutorCompatibility();
// The decoy's masks: as many, and other bits.
const std::vector<LearnMask>& DecoyCompatibility();

// Lays the longer tables (and the decoy) into image, which BuildDemoRom made for layout with its
// retail tables; throws RomError when the image is too small or a routine is not where the
// version's facts place it.
void PlaceLongerTables(std::vector<std::uint8_t>& image, const DemoRomLayout& layout);

} // namespace rom::demo
