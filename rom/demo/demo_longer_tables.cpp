#include "rom/demo/demo_longer_tables.h"

#include "rom/battle_moves.h"
#include "rom/code_facts.h"
#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_moves.h"
#include "rom/demo/demo_tutors.h"
#include "rom/game_text.h"
#include "rom/gen3.h"
#include "rom/rom_error.h"

#include <algorithm>
#include <map>

namespace rom::demo {
namespace {

std::uint32_t wordAt(const std::vector<std::uint8_t>& image, std::size_t at)
{
    return std::uint32_t(image[at]) | std::uint32_t(image[at + 1]) << 8 |
           std::uint32_t(image[at + 2]) << 16 | std::uint32_t(image[at + 3]) << 24;
}

void putWord(std::vector<std::uint8_t>& image, std::int64_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        image[std::size_t(at + i)] = std::uint8_t(value >> (8 * i));
    }
}

void putBytes(std::vector<std::uint8_t>& image, std::int64_t at,
              const std::vector<std::uint8_t>& bytes)
{
    std::copy(bytes.begin(), bytes.end(), image.begin() + at);
}

std::uint32_t addressOf(std::int64_t offset)
{
    return std::uint32_t(kRomAddressBase + offset);
}

std::vector<std::uint8_t> nameRecord(const std::string& name, std::size_t bytes)
{
    std::vector<std::uint8_t> record = EncodeText(name, Charset::Western).value();
    record.push_back(0xFF);
    record.resize(bytes, 0x00);
    return record;
}

std::vector<std::uint8_t> maskBytes(const std::vector<LearnMask>& masks)
{
    return CompatibilityTable(masks).encode();
}

// Where the version's facts place a routine of a table, by its name.
std::vector<const RoutinePlace*> routinesNamed(VersionId version, FactTable table,
                                               std::string_view routine)
{
    // A routine with a strict signature and one a hack leaves matching is one routine.
    std::map<std::uint32_t, const RoutinePlace*> found;
    for (const RoutinePlace& place : RoutinePlaces()) {
        const CodeSignature& signature = CodeSignatures()[place.signature];
        if (place.version == version && signature.table == table && signature.routine == routine) {
            found.emplace(place.match, &place);
        }
    }
    std::vector<const RoutinePlace*> places;
    for (const auto& [match, place] : found) {
        places.push_back(place);
    }
    return places;
}

// `mov r0,#imm8; lsl r0,r0,#1` at the routine's byte `at` becomes `ldr r0,[pc,#..]` loading
// number from the word before the routine's literal, and a `mov r0,r0`: a count no shifted byte
// makes, as the compiler loads it.
void loadNumber(std::vector<std::uint8_t>& image, const RoutinePlace& place, std::int64_t at,
                std::uint32_t number)
{
    const std::int64_t pc = place.match + at;
    const std::int64_t word = std::int64_t(place.literal) - 4;
    const std::int64_t base = (pc + 4) & ~std::int64_t(3);
    if (image[std::size_t(pc + 1)] != 0x20 || image[std::size_t(pc + 2)] != 0x40 ||
        image[std::size_t(pc + 3)] != 0x00) {
        // Not laid: it would overlap a routine the demo made first.
        return;
    }
    if (wordAt(image, std::size_t(word)) != 0 || word % 4 != 0 || word < base) {
        throw RomError("the demo's routine at " + std::to_string(place.match) +
                       " has no room for its count");
    }
    image[std::size_t(pc)] = std::uint8_t((word - base) / 4);
    image[std::size_t(pc + 1)] = 0x48;
    image[std::size_t(pc + 2)] = 0x00;
    image[std::size_t(pc + 3)] = 0x1C;
    putWord(image, word, number);
}

} // namespace

DemoRomLayout LongerTablesLayout(bool decoy)
{
    DemoRomLayout layout = DemoLayoutOf("BPEE", 0);
    layout.size = 32 * 1024 * 1024;
    layout.longerTables = true;
    layout.decoy = decoy;
    return layout;
}

DemoRomLayout UnknownFormatLayout()
{
    DemoRomLayout layout = LongerTablesLayout(false);
    layout.unknownFormat = true;
    return layout;
}

const std::vector<std::string>& LongerMoveNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = DemoMoveNames();
        for (int move = int(all.size()) + 1; move <= kLongerMoves; ++move) {
            all.push_back("NEW MOVE " + std::to_string(move));
        }
        return all;
    }();
    return names;
}

const std::vector<std::string>& LongerSpeciesNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = DemoSpeciesNames();
        for (int species = int(all.size()); species < kLongerSpecies; ++species) {
            all.push_back("FORM " + std::to_string(species));
        }
        return all;
    }();
    return names;
}

const std::vector<std::uint16_t>& LongerTmMoves()
{
    static const std::vector<std::uint16_t> moves = [] {
        const std::vector<std::uint16_t>& retail = DemoTmMoves();
        std::vector<std::uint16_t> all(retail.begin(), retail.begin() + kTmMachines);
        // TM51..TM100 teach new moves of the hack.
        for (int tm = kTmMachines; tm < kLongerTms; ++tm) {
            all.push_back(std::uint16_t(kMoveCount + 1 + (tm - kTmMachines) * 7));
        }
        all.insert(all.end(), retail.begin() + kTmMachines, retail.end());
        return all;
    }();
    return moves;
}

const std::vector<LearnMask>& LongerCompatibility()
{
    static const std::vector<LearnMask> masks = [] {
        std::vector<LearnMask> all = DemoCompatibility();
        for (int species = int(all.size()); species < kLongerSpecies; ++species) {
            all.push_back(DemoCompatibility()[std::size_t(1 + species % 251)]);
        }
        return all;
    }();
    return masks;
}

const std::vector<TutorMask>& LongerTutorCompatibility()
{
    static const std::vector<TutorMask> masks = [] {
        const std::vector<TutorMask> retail = DemoTutorCompatibility(LongerTablesLayout());
        std::vector<TutorMask> all = retail;
        for (int species = int(all.size()); species < kLongerSpecies; ++species) {
            all.push_back(retail[std::size_t(1 + species % 251)]);
        }
        return all;
    }();
    return masks;
}

const std::vector<LearnMask>& DecoyCompatibility()
{
    static const std::vector<LearnMask> masks = [] {
        std::vector<LearnMask> all = LongerCompatibility();
        for (std::size_t s = 1; s < all.size(); ++s) {
            all[s] = ~all[s] & ((LearnMask(1) << kMachineCount) - 1);
        }
        return all;
    }();
    return masks;
}

void PlaceLongerTables(std::vector<std::uint8_t>& image, const DemoRomLayout& layout)
{
    if (image.size() < std::size_t(kLongerPlaces.decoyReference + 4) ||
        DemoCharset(layout) != Charset::Western) {
        throw RomError("the longer tables need a 32 MiB image of a Western game");
    }
    const VersionId version{layout.gameCode, layout.revision};
    const DemoLongerPlaces& to = kLongerPlaces;
    const DemoLearnerPlaces from = LearnerPlacesOf(layout);
    const std::int32_t nameBytes = DemoMoveNameBytes(layout);
    const std::int32_t speciesBytes = DemoSpeciesNameBytes(layout);

    // The retail tables' places, their sizes, and where the longer ones go.
    struct Move {
        std::int64_t from;
        std::int64_t bytes;
        std::int64_t to;
    };
    const RetailPlace* tutors = FindRetailPlace(version, FactTable::TutorCompatibility);
    if (tutors == nullptr) {
        throw RomError("the longer tables need a game with move tutors");
    }
    const Move moves[] = {
        {layout.nameOffset - nameBytes, std::int64_t(kMoveCount + 1) * nameBytes, to.moveNames},
        {tutors->offset, std::int64_t(tutors->bytes), to.tutorCompatibility},
        {from.speciesNames, std::int64_t(kSpeciesCount) * speciesBytes, to.speciesNames},
        {from.compatibility, std::int64_t(kSpeciesCount) * kCompatibilityRecordBytes,
         to.compatibility},
        {layout.tmOffset, 2 * kMachineCount, to.tmList},
        {from.battleMoves, std::int64_t(kBattleMoveRecords) * kBattleMoveRecordBytes,
         to.battleMoves},
    };
    // Every word that held a retail table's address holds the longer table's: the hack's code
    // was built against the new tables.
    std::map<std::uint32_t, std::uint32_t> moved;
    for (const Move& move : moves) {
        moved[addressOf(move.from)] = addressOf(move.to);
        std::fill(image.begin() + move.from, image.begin() + move.from + move.bytes, 0xFF);
    }
    for (std::size_t at = 0; at + 4 <= image.size(); at += 4) {
        if (const auto it = moved.find(wordAt(image, at)); it != moved.end()) {
            putWord(image, std::int64_t(at), it->second);
        }
    }

    putBytes(image, to.moveNames, nameRecord("-", std::size_t(nameBytes)));
    for (std::size_t k = 0; k < LongerMoveNames().size(); ++k) {
        putBytes(image, to.moveNames + std::int64_t(k + 1) * nameBytes,
                 nameRecord(LongerMoveNames()[k], std::size_t(nameBytes)));
    }
    for (std::size_t s = 0; s < LongerSpeciesNames().size(); ++s) {
        std::vector<std::uint8_t> record = EncodeDemoSpeciesName(LongerSpeciesNames()[s]);
        record.push_back(0xFF);
        record.resize(std::size_t(speciesBytes), 0x00);
        putBytes(image, to.speciesNames + std::int64_t(s) * speciesBytes, record);
    }
    putBytes(image, to.compatibility, maskBytes(LongerCompatibility()));
    std::vector<std::uint8_t> list;
    for (const std::uint16_t move : LongerTmMoves()) {
        list.push_back(std::uint8_t(move));
        list.push_back(std::uint8_t(move >> 8));
    }
    // Data follows the list, not an end mark.
    list.push_back(0x00);
    list.push_back(0x00);
    putBytes(image, to.tmList, list);
    std::vector<std::uint8_t> tutorMasks;
    for (const TutorMask mask : LongerTutorCompatibility()) {
        for (int i = 0; i < tutors->recordBytes; ++i) {
            tutorMasks.push_back(std::uint8_t(mask >> (8 * i)));
        }
    }
    putBytes(image, to.tutorCompatibility, tutorMasks);
    for (int move = 0; move <= kLongerMoves; ++move) {
        const std::size_t like =
            move <= kMoveCount ? std::size_t(move) : std::size_t(1 + move % kMoveCount);
        putBytes(image, to.battleMoves + std::int64_t(move) * kBattleMoveRecordBytes,
                 EncodeBattleMove(DemoBattleMoves()[like]));
    }

    // The bounds in the routines. IsMoveHm reads the HMs from entry 100 (`add r0,#100`).
    for (const RoutinePlace* place : routinesNamed(version, FactTable::TmList, "IsHMMove")) {
        image[place->match + 12] = std::uint8_t(kLongerTms);
    }
    // The TM/HM item's move is named for items 0..107 from TM01 (`cmp r0,#107`).
    for (const RoutinePlace* place :
         routinesNamed(version, FactTable::MoveNames, "BufferTMHMMoveName")) {
        image[place->match + 16] = std::uint8_t(kLongerMachines.count() - 1);
    }
    // A species is compared with the egg's number, 1206, before its mask is read.
    for (const RoutinePlace* place :
         routinesNamed(version, FactTable::Compatibility, "CanMonLearnTMHM")) {
        loadNumber(image, *place, 22, kLongerSpecies);
    }
    for (const RoutinePlace* place :
         routinesNamed(version, FactTable::Compatibility, "CanSpeciesLearnTMHM")) {
        loadNumber(image, *place, 14, kLongerSpecies);
    }
    if (layout.unknownFormat) {
        // The routines read places that hold no table of a format the program knows.
        for (const std::int64_t at :
             {to.moveNames, to.speciesNames, to.compatibility, to.tmList, to.battleMoves}) {
            std::fill(image.begin() + at, image.begin() + at + 0x2000, 0x00);
        }
        return;
    }
    if (!layout.decoy) {
        return;
    }
    // The routines reading the real table are rewritten from their first instruction on (a
    // frame the signatures do not know) and moved, their literal pool with them, and a data word
    // refers to the decoy: two places of the shape are referred to, and nothing known says which
    // the game reads.
    const std::uint32_t real = addressOf(to.compatibility);
    for (const RoutinePlace& place : RoutinePlaces()) {
        if (place.version == version &&
            CodeSignatures()[place.signature].table == FactTable::Compatibility) {
            image[place.match] = 0xF0;
            image[place.match + 1] = 0xB5;
            if (wordAt(image, place.literal) == real) {
                putWord(image, place.literal, 0);
            }
        }
    }
    putWord(image, to.rewrittenPool, real);
    putBytes(image, to.decoy, maskBytes(DecoyCompatibility()));
    putWord(image, to.decoyReference, addressOf(to.decoy));
}

} // namespace rom::demo
