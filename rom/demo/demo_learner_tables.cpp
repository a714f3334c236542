/*
 * Computes where the species names, compatibility masks, battle moves and HM move list of a demo
 * image go, makes up their contents and writes them. LearnerPlacesOf derives the places from the
 * layout's move-name and TM/HM offsets and the version's facts. PlaceDemoLearnerTables checks
 * those spans against each other, then encodes the contents into the image and sets the pointers
 * whose slots are known. The made-up contents are fixed patterns built once and shared by
 * reference, so repeated builds of a layout get the same values.
 */
#include "rom/demo/demo_learner_tables.h"

#include "rom/code_facts.h"
#include "rom/demo/demo_evolutions.h"
#include "rom/demo/demo_moves.h"
#include "rom/gen3.h"
#include "rom/hm_moves.h"
#include "rom/move_table.h"
#include "rom/rom_error.h"
#include "rom/species_names.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace rom::demo {
namespace {

// The GBA maps cartridge ROM at this address, so a stored pointer is this base plus the offset in
// the image.
constexpr std::int32_t kGbaAddress = 0x08000000;
constexpr std::int32_t kSpeciesNamesHeaderSlot = 0x144;

// A row that DemoBattleMoves lays over its pattern. Only type and power are replaced; accuracy, PP
// and flags keep the pattern's values.
struct MachineMove {
    std::uint16_t move;
    std::uint8_t type;
    std::uint8_t power;
};

// The type and power of the machines' moves in the games.
constexpr MachineMove kMachineMoves[] = {
    {264, 1, 150}, {337, 16, 80},  {352, 11, 60}, {347, 14, 0},  {46, 0, 0},    {92, 3, 0},
    {258, 15, 0},  {339, 1, 0},    {331, 12, 10}, {237, 0, 1},   {241, 10, 0},  {269, 17, 0},
    {58, 15, 95},  {59, 15, 120},  {63, 0, 150},  {113, 14, 0},  {182, 0, 0},   {240, 11, 0},
    {202, 12, 60}, {219, 0, 0},    {218, 0, 1},   {76, 12, 120}, {231, 8, 100}, {85, 13, 95},
    {87, 13, 120}, {89, 4, 100},   {216, 0, 1},   {91, 4, 60},   {94, 14, 90},  {247, 7, 80},
    {280, 1, 75},  {104, 0, 0},    {115, 14, 0},  {351, 13, 60}, {53, 10, 95},  {188, 3, 90},
    {201, 5, 0},   {126, 10, 120}, {317, 5, 50},  {332, 2, 60},  {259, 17, 0},  {263, 0, 70},
    {290, 0, 70},  {156, 14, 0},   {213, 0, 0},   {168, 17, 40}, {211, 8, 70},  {285, 14, 0},
    {289, 17, 0},  {315, 10, 140}, {15, 0, 50},   {19, 2, 70},   {57, 11, 95},  {70, 0, 80},
    {148, 0, 0},   {249, 1, 20},   {127, 11, 80}, {291, 11, 60},
};

// Half-open: `end` is the first byte after the table, so two tables may touch without overlapping.
// `what` is the name used in the error text.
struct Span {
    std::int64_t begin;
    std::int64_t end;
    const char* what;
};

// Rounds up for offsets from zero on: 0x101 becomes 0x104, and 0x104 stays.
std::int32_t aligned4(std::int64_t offset)
{
    return std::int32_t((offset + 3) / 4 * 4);
}

void putPointer(std::vector<std::uint8_t>& image, std::int32_t slot, std::int32_t offset)
{
    const std::uint32_t address = std::uint32_t(kGbaAddress + offset);
    for (int i = 0; i < 4; ++i) {
        image[std::size_t(slot + i)] = std::uint8_t(address >> (8 * i));
    }
}

} // namespace

DemoLearnerPlaces LearnerPlacesOf(const DemoRomLayout& layout)
{
    DemoLearnerPlaces places;
    const std::int64_t namesRecord0 = std::int64_t(layout.nameOffset) - DemoMoveNameBytes(layout);
    // Counts back from the move names' record 0, so the last species record ends exactly there. In
    // the default layout that is 0x247094 - 412 * 11 = 0x245EE0.
    places.speciesNames =
        std::int32_t(namesRecord0 - std::int64_t(kSpeciesCount) * DemoSpeciesNameBytes(layout));
    const std::int64_t tmEnd = std::int64_t(layout.tmOffset) + 2 * kMachineCount;
    // The compatibility table at the version's own place, with the game's pointer where its slot
    // is known.
    if (const VersionFacts* facts = FindVersionFacts(layout.gameCode, layout.revision)) {
        places.compatibility = std::int32_t(facts->compatibility);
        if (facts->compatibilityPointerAt) {
            places.compatibilityPointerSlot = std::int32_t(*facts->compatibilityPointerAt);
        }
    } else {
        // Without facts the table goes behind the 116 bytes of the TM/HM list, and the pointer
        // slot stays empty because no place for it is known.
        places.compatibility = aligned4(tmEnd + 0x100);
    }
    // The battle moves lie a little before the compatibility table, as in the games.
    places.battleMoves =
        places.compatibility - (layout.gameCode.starts_with("BPE") ? 0x2000 : 0x1FC4);
    if (HasHmMoveList(layout.gameCode)) {
        const RetailPlace* retail =
            FindRetailPlace({layout.gameCode, layout.revision}, FactTable::HmMoves);
        // The fallback at 0x40 past the list lies ahead of the compatibility table's fallback at
        // 0x100, which leaves room between the two.
        places.hmMoveList =
            retail != nullptr ? std::int32_t(retail->offset) : aligned4(tmEnd + 0x40);
    }
    if (layout.gameCode.starts_with("BPR") || layout.gameCode.starts_with("BPG") ||
        layout.gameCode.starts_with("BPE")) {
        places.speciesNamesPointerSlot = kSpeciesNamesHeaderSlot;
    }
    // The lower limit of 0x200 keeps the tables above the header slot at 0x144. Only the
    // compatibility table's end is compared with the size here, as the battle moves begin below
    // it.
    if (places.speciesNames < 0x200 || places.battleMoves < 0x200 ||
        std::int64_t(places.compatibility) + kSpeciesCount * kCompatibilityRecordBytes >
            layout.size) {
        throw RomError("the species, compatibility and battle-move tables for the move names at " +
                       std::to_string(layout.nameOffset) + " do not fit the image");
    }
    return places;
}

const std::vector<LearnMask>& DemoCompatibility()
{
    // Built on the first call and then kept, so the returned reference stays valid for the rest of
    // the program.
    static const std::vector<LearnMask> masks = [] {
        std::vector<LearnMask> m(kSpeciesCount, 0);
        for (int s = 1; s < kSpeciesCount; ++s) {
            if (s >= 252 && s <= 276) {
                continue;
            }
            for (int machine = 0; machine < kMachineCount; ++machine) {
                // Machines 0, 1 and 2 give species 1 the remainders 3, 6 and 2, so of these it
                // learns only machine 2. Any seven machines in a row hold three learned ones, so a
                // used species never ends with an empty mask; DemoCompatibilityFor relies on that.
                if ((s * 31 + machine * 17) % 7 < 3) {
                    m[std::size_t(s)] |= LearnMask(1) << machine;
                }
            }
        }
        // Pikachu learns Thunderbolt (TM24) and not Flamethrower (TM35), as in the games.
        m[25] = (m[25] | LearnMask(1) << 23) & ~(LearnMask(1) << 34);
        return m;
    }();
    return masks;
}

std::vector<LearnMask> DemoCompatibilityFor(const DemoRomLayout& layout)
{
    // A copy, so that the changes below leave the shared masks as they are.
    std::vector<LearnMask> masks = DemoCompatibility();
    if (!layout.evolutionGaps) {
        return masks;
    }
    const LearnMask universal = LearnMask(1) << kDemoNearlyUniversalMachine;
    const std::vector<int>& missing = DemoNearlyUniversalMissing();
    for (int s = 1; s < kSpeciesCount; ++s) {
        LearnMask& mask = masks[std::size_t(s)];
        // An empty mask marks species 0 or an unused slot, which must not gain the nearly
        // universal machine.
        if (mask != 0) {
            const bool left = std::find(missing.begin(), missing.end(), s) != missing.end();
            mask = left ? mask & ~universal : mask | universal;
        }
    }
    // Applied last so that a cell overrides both the pattern and the nearly universal machine.
    for (const DemoGapCell& cell : DemoEvolutionGapCells()) {
        const LearnMask bit = LearnMask(1) << cell.machine;
        LearnMask& mask = masks[std::size_t(cell.species)];
        mask = cell.learns ? mask | bit : mask & ~bit;
    }
    return masks;
}

const std::vector<BattleMove>& DemoBattleMoves()
{
    static const std::vector<BattleMove> moves = [] {
        // Record 0 keeps its default values, as the loop starts at move 1.
        std::vector<BattleMove> m(kBattleMoveRecords);
        for (int n = 1; n < kBattleMoveRecords; ++n) {
            BattleMove& move = m[std::size_t(n)];
            // A result of 9 is replaced by type 0, so the pattern never yields type 9.
            move.type = std::uint8_t((n * 5) % kMoveTypeCount == 9 ? 0 : (n * 5) % kMoveTypeCount);
            // Every fourth move has power 0 and the others 20 to 119; move 1 gets 20 + 13 = 33.
            move.power = std::uint8_t(n % 4 == 0 ? 0 : 20 + (n * 13) % 100);
            move.accuracy = 100;
            // Ranges from 5 to 35 in steps of 5; move 1 gets 10.
            move.pp = std::uint8_t(5 + (n % 7) * 5);
            move.flags = std::uint32_t(n % 2);
        }
        // Must follow the pattern loop, which would overwrite these values. Move 264 has pattern
        // power 0, as 264 divides by 4, and gets 150 here.
        for (const MachineMove& machine : kMachineMoves) {
            m[machine.move].type = machine.type;
            m[machine.move].power = machine.power;
        }
        return m;
    }();
    return moves;
}

std::vector<std::uint8_t> EncodeDemoSpeciesName(const std::string& name)
{
    static constexpr std::pair<std::string_view, std::uint8_t> kSigns[] = {
        {" ", 0x00}, {"?", 0xAC},      {".", 0xAD},      {"-", 0xAE},
        {"'", 0xB4}, {"\u2642", 0xB5}, {"\u2640", 0xB6},
    };
    std::vector<std::uint8_t> bytes;
    std::string_view rest = name;
    // Consumes the name from the front, one character per round. In \"MR. MIME\" the M becomes
    // 0xBB + 12 = 0xC7, the point 0xAD and the space 0x00. Lower-case letters match no branch and
    // end in the error.
    while (!rest.empty()) {
        const char c = rest.front();
        if (c >= 'A' && c <= 'Z') {
            bytes.push_back(std::uint8_t(0xBB + (c - 'A')));
            rest.remove_prefix(1);
        } else if (c >= '0' && c <= '9') {
            bytes.push_back(std::uint8_t(0xA1 + (c - '0')));
            rest.remove_prefix(1);
        } else {
            // Compares whole prefixes because the gender signs take several bytes in the string
            // but one in the game's text; the full length is then removed from the rest.
            const auto sign =
                std::find_if(std::begin(kSigns), std::end(kSigns),
                             [&](const auto& s) { return rest.starts_with(s.first); });
            if (sign == std::end(kSigns)) {
                throw RomError("'" + name + "' holds a character the demo cannot encode");
            }
            bytes.push_back(sign->second);
            rest.remove_prefix(sign->first.size());
        }
    }
    return bytes;
}

void PlaceDemoLearnerTables(std::vector<std::uint8_t>& image, const DemoRomLayout& layout)
{
    const DemoLearnerPlaces places = LearnerPlacesOf(layout);
    const std::int32_t nameBytes = DemoMoveNameBytes(layout);
    const std::int32_t speciesBytes = DemoSpeciesNameBytes(layout);
    const std::int64_t namesBegin = std::int64_t(layout.nameOffset) - nameBytes;
    // The move names count one record more than DemoMoveNames() has entries, for the record of
    // move 0.
    std::vector<Span> spans = {
        {namesBegin, namesBegin + std::int64_t(DemoMoveNames().size() + 1) * nameBytes,
         "the move names"},
        {layout.tmOffset, std::int64_t(layout.tmOffset) + 2 * kMachineCount, "the TM/HM list"},
        {places.speciesNames, std::int64_t(places.speciesNames) + kSpeciesCount * speciesBytes,
         "the species names"},
        {places.compatibility,
         std::int64_t(places.compatibility) + kSpeciesCount * kCompatibilityRecordBytes,
         "the compatibility table"},
        {places.battleMoves,
         std::int64_t(places.battleMoves) + kBattleMoveRecords * kBattleMoveRecordBytes,
         "the battle moves"},
    };
    if (places.hmMoveList) {
        spans.push_back(
            {*places.hmMoveList, *places.hmMoveList + kHmMoveListBytes, "the HM move list"});
    }
    // Compares each pair once, before anything is written, so a layout with overlapping tables
    // throws with the image unchanged. The species names ending where the move names begin passes,
    // since both comparisons are strict.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        for (std::size_t j = i + 1; j < spans.size(); ++j) {
            if (spans[i].begin < spans[j].end && spans[j].begin < spans[i].end) {
                throw RomError(std::string(spans[i].what) + " and " + spans[j].what +
                               " of the demo layout overlap");
            }
        }
    }

    const bool japanese = DemoCharset(layout) == Charset::Japanese;
    for (std::size_t s = 0; s < DemoSpeciesNames().size(); ++s) {
        std::vector<std::uint8_t> record;
        if (!japanese) {
            record = EncodeDemoSpeciesName(DemoSpeciesNames()[s]);
        } else if (s == 0) {
            // The placeholder, "?" as in the Western games' record 0.
            record.assign(std::size_t(speciesBytes - 1), 0xAC);
        } else {
            // Made-up kana names of four characters.
            for (std::size_t i = 0; i < 4; ++i) {
                // Stays within 0x51 to 0xA0; species 1 gets 0x58, 0x65, 0x72 and 0x7F.
                record.push_back(std::uint8_t(0x51 + (s * 7 + i * 13) % 0x50));
            }
        }
        record.push_back(0xFF);
        // Pads to the fixed record length after the end mark. A name must leave room for that
        // mark, so at most 10 characters in an 11-byte record, or resize would cut it off.
        record.resize(std::size_t(speciesBytes), 0x00);
        std::copy(record.begin(), record.end(),
                  image.begin() + places.speciesNames + std::int64_t(s) * speciesBytes);
    }
    // Uses the layout's masks rather than DemoCompatibility(), so that evolution gaps reach the
    // image.
    const std::vector<std::uint8_t> masks =
        CompatibilityTable(DemoCompatibilityFor(layout)).encode();
    std::copy(masks.begin(), masks.end(), image.begin() + places.compatibility);
    for (std::size_t m = 0; m < DemoBattleMoves().size(); ++m) {
        const std::vector<std::uint8_t> record = EncodeBattleMove(DemoBattleMoves()[m]);
        std::copy(record.begin(), record.end(),
                  image.begin() + places.battleMoves + std::int64_t(m) * kBattleMoveRecordBytes);
    }
    if (places.hmMoveList) {
        const std::vector<std::uint16_t>& machines = DemoTmMoves();
        // The HMs follow the TMs in the machine list, so skipping kTmMachines entries leaves
        // exactly the HM moves.
        const std::vector<std::uint8_t> list =
            EncodeHmMoveList(std::span(machines).subspan(kTmMachines, kHmMachines));
        std::copy(list.begin(), list.end(), image.begin() + *places.hmMoveList);
    }
    // The slots are written after the tables, at places the overlap check above does not cover.
    if (places.compatibilityPointerSlot) {
        putPointer(image, *places.compatibilityPointerSlot, places.compatibility);
    }
    if (places.speciesNamesPointerSlot) {
        putPointer(image, *places.speciesNamesPointerSlot, places.speciesNames);
    }
}

} // namespace rom::demo
