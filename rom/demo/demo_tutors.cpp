/*
 * Builds the move list and species masks of the tutors from one count per game, then writes both
 * as little-endian bytes into an image that already holds its other tables. PlaceDemoTutors drives
 * the rest: it looks up the version's places, lays the two tables, and adds the words that point
 * at them if the layout asks for pointers. Each write first checks that its bytes are still 0xFF,
 * so the order of calls decides who is refused: whatever comes later fails.
 */
#include "rom/demo/demo_tutors.h"

#include "rom/code_facts.h"
#include "rom/gen3.h"
#include "rom/offset_text.h"
#include "rom/rom_error.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>

namespace rom::demo {
namespace {

// Mega Punch, Swords Dance, Mega Kick, Body Slam, Double-Edge, Counter, Seismic Toss, Mimic,
// Metronome, Soft-Boiled, Dream Eater, Thunder Wave, Explosion, Rock Slide, Substitute; Emerald
// adds Dynamic Punch, Rollout, Psych Up, Snore, Icy Wind, Endure, Mud-Slap, Ice Punch, Swagger,
// Sleep Talk, Swift, Defense Curl, Thunder Punch, Fire Punch and Fury Cutter.
constexpr std::uint16_t kTutorMoves[] = {5,   14,  25,  34,  38,  68,  69,  102, 118, 135,
                                         138, 86,  153, 157, 164, 223, 205, 244, 173, 196,
                                         203, 189, 8,   207, 214, 129, 111, 9,   7,   210};

// The fourth letter, the language, plays no part: BPRE and BPRD both give 15. The count must not
// exceed the 30 entries of kTutorMoves.
int tutorCount(const DemoRomLayout& layout)
{
    const std::string_view game = std::string_view(layout.gameCode).substr(0, 3);
    return game == "BPE" ? 30 : (game == "BPR" || game == "BPG") ? 15 : 0;
}

} // namespace

std::vector<std::uint16_t> DemoTutorMoves(const DemoRomLayout& layout)
{
    // A prefix suffices because the 15 moves shared by the games come first; reordering the array
    // would change what the shorter list holds.
    return {std::begin(kTutorMoves), std::begin(kTutorMoves) + tutorCount(layout)};
}

std::vector<TutorMask> DemoTutorCompatibility(const DemoRomLayout& layout)
{
    std::vector<TutorMask> masks(kSpeciesCount, 0);
    for (int s = 1; s < kSpeciesCount; ++s) {
        if (s >= 252 && s <= 276) {
            continue;
        }
        for (int tutor = 0; tutor < tutorCount(layout); ++tutor) {
            // Bit number tutor is set when the remainder is below 3. For species 1, tutors 0 to 6
            // leave 3, 1, 6, 4, 2, 0, 5, so bits 1, 4 and 5 are set; with 15 tutors the mask is
            // 0x1932.
            if ((s * 3 + tutor * 5) % 7 < 3) {
                masks[std::size_t(s)] |= TutorMask(1) << tutor;
            }
        }
    }
    return masks;
}

void PlaceDemoTutors(std::vector<std::uint8_t>& image, const DemoRomLayout& layout)
{
    const RetailPlace* moves =
        FindRetailPlace({layout.gameCode, layout.revision}, FactTable::TutorMoves);
    const RetailPlace* compatibility =
        FindRetailPlace({layout.gameCode, layout.revision}, FactTable::TutorCompatibility);
    // Without both places nothing is written, so the image never gets one table alone.
    if (moves == nullptr || compatibility == nullptr || tutorCount(layout) == 0) {
        return;
    }
    auto free = [&](std::int64_t at, std::size_t size) {
        return at >= 0 && at + std::int64_t(size) <= std::int64_t(image.size()) &&
               std::all_of(image.begin() + at, image.begin() + at + std::int64_t(size),
                           [](std::uint8_t b) { return b == 0xFF; });
    };
    // Throws before copying its own bytes, but what earlier calls wrote stays in the image.
    auto put = [&](std::int64_t at, const std::vector<std::uint8_t>& bytes, const char* what) {
        if (!free(at, bytes.size())) {
            throw RomError(std::string("the demo's ") + what + " at " + HexOffset(at) +
                           " would overlap another table");
        }
        std::copy(bytes.begin(), bytes.end(), image.begin() + at);
    };
    auto pointTo = [&](const RetailPlace& place) {
        const std::uint32_t address = std::uint32_t(kRomAddressBase + place.offset);
        std::vector<std::uint8_t> word(4);
        for (int i = 0; i < 4; ++i) {
            word[std::size_t(i)] = std::uint8_t(address >> (8 * i));
        }
        for (const std::uint32_t slot : place.slots()) {
            put(slot, word, "pointer to a tutor table");
        }
    };
    std::vector<std::uint8_t> moveBytes;
    for (const std::uint16_t move : DemoTutorMoves(layout)) {
        moveBytes.push_back(std::uint8_t(move));
        moveBytes.push_back(std::uint8_t(move >> 8));
    }
    put(moves->offset, moveBytes, "tutor moves");
    std::vector<std::uint8_t> maskBytes;
    for (const TutorMask mask : DemoTutorCompatibility(layout)) {
        // The low byte goes first and the record size sets how many are kept: 0x1932 in a two-byte
        // record becomes 32 19.
        for (int i = 0; i < compatibility->recordBytes; ++i) {
            maskBytes.push_back(std::uint8_t(mask >> (8 * i)));
        }
    }
    put(compatibility->offset, maskBytes, "tutor compatibility table");
    if (layout.pointers) {
        pointTo(*moves);
        pointTo(*compatibility);
    }
}

} // namespace rom::demo
