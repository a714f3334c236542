/*
 * Builds a small fixed evolution table and writes it, with the pointers to it, into a demo image
 * at the place the facts give for the layout's version. Free space is recognised by the fill byte
 * 0xFF, so the other tables have to be laid first. The species lists and gap cells are constants
 * that depend on one another and must be changed together.
 */
#include "rom/demo/demo_evolutions.h"

#include "rom/code_facts.h"
#include "rom/gen3.h"
#include "rom/offset_text.h"
#include "rom/rom_error.h"

#include <algorithm>

namespace rom::demo {
namespace {

// Evolves at a level (method 4 in the games).
constexpr std::uint16_t kByLevel = 4;

} // namespace

const std::vector<int>& DemoEvolvingSpecies()
{
    // No s + 7 is itself in this list, so each family has just two members.
    static const std::vector<int> species = {1, 4, 30, 100, 200, 300, 350};
    return species;
}

EvolutionTable DemoEvolutions()
{
    EvolutionTable table(kSpeciesCount);
    for (const int s : DemoEvolvingSpecies()) {
        // Species 30 evolves at level 16 + 30 % 20 = 26 into 37; the remainder keeps levels within
        // 16..35.
        table[std::size_t(s)].push_back(
            {kByLevel, std::uint16_t(16 + s % 20), std::uint16_t(s + 7)});
    }
    return table;
}

std::optional<std::int64_t> DemoEvolutionPlace(const DemoRomLayout& layout)
{
    const RetailPlace* facts =
        FindRetailPlace({layout.gameCode, layout.revision}, FactTable::Evolutions);
    if (facts == nullptr) {
        return std::nullopt;
    }
    return facts->offset;
}

// Machines count from 0, so machine 2 is TM03.
const std::vector<DemoGapCell>& DemoEvolutionGapCells()
{
    // Species 8 (evolved from 1) forgets TM03, which 1 learns; species 37 (evolved from 30)
    // learns TM01, which 30 does not.
    static const std::vector<DemoGapCell> cells = {{8, 2, false}, {37, 0, true}};
    return cells;
}

// None of these evolves or is evolved into in DemoEvolutions(), so lacking the machine opens no
// evolution gap.
const std::vector<int>& DemoNearlyUniversalMissing()
{
    static const std::vector<int> species = {132, 201, 202};
    return species;
}

void PlaceDemoEvolutions(std::vector<std::uint8_t>& image, const DemoRomLayout& layout)
{
    const std::optional<std::int64_t> place = DemoEvolutionPlace(layout);
    if (!place) {
        return;
    }
    const std::vector<std::uint8_t> bytes = EncodeEvolutions(DemoEvolutions());
    // Every other table is in place: a byte that is no longer the image's fill is taken.
    auto free = [&](std::int64_t at, std::size_t size) {
        // The bounds are tested first, so no iterator is formed outside the image.
        return at >= 0 && at + std::int64_t(size) <= std::int64_t(image.size()) &&
               std::all_of(image.begin() + at, image.begin() + at + std::int64_t(size),
                           [](std::uint8_t b) { return b == 0xFF; });
    };
    if (!free(*place, bytes.size())) {
        throw RomError("the demo's evolution table at " + HexOffset(*place) +
                       " would overlap another table");
    }
    std::copy(bytes.begin(), bytes.end(), image.begin() + *place);
    if (!layout.pointers) {
        return;
    }
    // Not null here, since DemoEvolutionPlace found a place by the same lookup.
    const RetailPlace* facts =
        FindRetailPlace({layout.gameCode, layout.revision}, FactTable::Evolutions);
    const std::uint32_t address = std::uint32_t(kRomAddressBase + *place);
    for (const std::int64_t slot : facts->slots()) {
        if (!free(slot, 4)) {
            throw RomError("the demo's pointer to the evolution table at " + HexOffset(slot) +
                           " would overlap another table");
        }
        for (int i = 0; i < 4; ++i) {
            // Low byte first: the address 0x08043C68 is stored as 68 3C 04 08.
            image[std::size_t(slot + i)] = std::uint8_t(address >> (8 * i));
        }
    }
}

} // namespace rom::demo
