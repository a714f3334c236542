/*
 * Builds a made-up cartridge image in memory from a layout and can write it to a file.
 * BuildDemoRom rejects a bad layout first, then writes the header, the name and TM/HM tables, the
 * optional learner tables, the pointers, the routines and at last the longer tables. Every step
 * writes into the same byte vector, which is sized once. The two offsets called live carry the
 * result of the table placement on to the pointers and routines, so those steps must come after
 * it.
 */
#include "rom/demo/demo_rom.h"

#include "rom/cartridge_header.h"
#include "rom/demo/demo_evolutions.h"
#include "rom/demo/demo_items.h"
#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_longer_tables.h"
#include "rom/demo/demo_routines.h"
#include "rom/demo/demo_tutors.h"
#include "rom/file_access.h"
#include "rom/gen3.h"
#include "rom/move_table.h"
#include "rom/profile_locator.h"
#include "rom/rom_error.h"

#include <algorithm>

namespace rom::demo {
namespace {

constexpr std::int32_t kTitleOffset = 0xA0;
constexpr std::int32_t kMakerCodeOffset = 0xB0;
constexpr std::int32_t kFixedValueOffset = 0xB2;
constexpr std::int32_t kComplementOffset = 0xBD;

// The stretch of made-up code that holds a pointer to each table whose real slot is not known.
constexpr std::int32_t kSyntheticCode = 0x400;
constexpr std::int32_t kSyntheticCodeEnd = 0x420;
// The first four words, at offsets 0, 4, 8 and 12, are fallback slots for names, TM list,
// compatibility and species names, so the battle moves word must start at 16 or later.
static_assert(kDemoBattleMovesPointerAt >= kSyntheticCode + 16 &&
              kDemoBattleMovesPointerAt + 4 <= kSyntheticCodeEnd);

// Writes the characters alone, with neither terminator nor padding and no bounds check; the caller
// must see that the text fits its field.
void put(std::vector<std::uint8_t>& image, std::int32_t offset, std::string_view text)
{
    std::copy(text.begin(), text.end(), image.begin() + offset);
}

void putPointer(std::vector<std::uint8_t>& image, std::int64_t slot, std::int64_t offset)
{
    // The console sees the cartridge from 0x08000000 on, so a table at offset 0x1800000 is stored
    // as 0x09800000, lowest byte first: 00 00 80 09.
    const std::uint32_t address = std::uint32_t(kRomAddressBase + offset);
    for (int i = 0; i < 4; ++i) {
        image[std::size_t(slot + i)] = std::uint8_t(address >> (8 * i));
    }
}

// The game's pointers to its tables: the header block's, the version's known slots, and for the
// others one made-up pointer each.
void putDemoPointers(std::vector<std::uint8_t>& image, const DemoRomLayout& layout,
                     const GameIdentity& game, std::int64_t names, std::int64_t tmList)
{
    // The result may be null for a version without recorded facts, so each use below tests it and
    // falls back to the made-up code.
    const VersionFacts* facts = FindVersionFacts(layout.gameCode, game.layoutRevision);
    if (game.hasHeaderBlock()) {
        putPointer(image, kMoveNamesPointerAt, names);
    } else {
        putPointer(image, kSyntheticCode, names);
    }
    if (facts != nullptr && facts->tmListPointerAt) {
        putPointer(image, *facts->tmListPointerAt, tmList);
    } else {
        putPointer(image, kSyntheticCode + 4, tmList);
    }
    // Without learner tables the remaining pointers would have nothing to refer to.
    if (!layout.learnerTables) {
        return;
    }
    const DemoLearnerPlaces places = LearnerPlacesOf(layout);
    // A layout that names its own pointer slot gets no second pointer here; the same holds for the
    // species names below.
    if (!places.compatibilityPointerSlot) {
        // Ruby and Sapphire revision 2 keep it at revision 1's slot, which they share.
        const bool slotKnown = facts != nullptr && facts->compatibilityPointerAt;
        putPointer(image, slotKnown ? *facts->compatibilityPointerAt : kSyntheticCode + 8,
                   places.compatibility);
    }
    if (!places.speciesNamesPointerSlot) {
        putPointer(image, kSyntheticCode + 12, places.speciesNames);
    }
    // The game's code refers to its battle moves from many places, none of them a known slot;
    // one literal word of the made-up code stands for them.
    putPointer(image, kDemoBattleMovesPointerAt, places.battleMoves);
}

} // namespace

// Each title is exactly twelve characters, which fills the header's title field up to the game
// code; a longer one would run into that code.
std::string DemoTitle(std::string_view gameCode)
{
    static constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
        {"BPR", "POKEMON FIRE"}, {"BPG", "POKEMON LEAF"}, {"AXV", "POKEMON RUBY"},
        {"AXP", "POKEMON SAPP"}, {"BPE", "POKEMON EMER"},
    };
    for (const auto& [prefix, title] : kTitles) {
        // The prefix alone is not enough: the whole code must be a known game too. Revision 0 is
        // asked for whatever the layout's revision, so the title depends on the code only.
        if (gameCode.starts_with(prefix) && IdentifyGame(gameCode, 0)) {
            return std::string(title);
        }
    }
    return "QUILLANEDEMO";
}

std::vector<std::uint8_t> BuildDemoRom(const DemoRomLayout& layout)
{
    if (!IsValidGameCode(layout.gameCode)) {
        throw RomError("\"" + layout.gameCode + "\" is not a game code of four letters or digits");
    }
    if (layout.revision < 0 || layout.revision > 255) {
        throw RomError("revision " + std::to_string(layout.revision) + " is not a byte value");
    }
    // The bounds are 4 MiB and 32 MiB, both included; the header writes below rely on the lower
    // one.
    if (layout.size < 0x400000 || layout.size > 0x2000000) {
        throw RomError("a cartridge image holds 4 to 32 MiB, not " + std::to_string(layout.size) +
                       " bytes");
    }
    const std::int32_t nameBytes = DemoMoveNameBytes(layout);
    const std::vector<std::string>& names = DemoMoveNamesFor(layout);
    // The layout's name offset is that of move 1, so the table begins one record earlier, with
    // move 0. With 354 names the stretch holds 355 records.
    const std::int64_t namesBegin = std::int64_t(layout.nameOffset) - nameBytes;
    const std::int64_t namesEnd =
        std::int64_t(layout.nameOffset) + std::int64_t(names.size()) * nameBytes;
    // Two bytes an entry: the 58 machines take 116 bytes.
    const std::int64_t tmBegin = layout.tmOffset;
    const std::int64_t tmEnd = tmBegin + 2 * std::int64_t(DemoTmMoves().size());
    // Both tables must lie past the made-up code, end inside the image and not overlap. The ends
    // are exclusive, so one table may start right where the other stops.
    const bool fits = namesBegin >= kSyntheticCodeEnd && tmBegin >= kSyntheticCodeEnd &&
                      namesEnd <= layout.size && tmEnd <= layout.size &&
                      (tmEnd <= namesBegin || namesEnd <= tmBegin);
    if (!fits) {
        throw RomError("the tables at " + std::to_string(layout.nameOffset) + " and " +
                       std::to_string(layout.tmOffset) + " do not fit a " +
                       std::to_string(layout.size / (1024 * 1024)) + " MiB image");
    }

    // Unused space reads 0xFF, as in an unprogrammed cartridge.
    std::vector<std::uint8_t> image(std::size_t(layout.size), 0xFF);
    // Header bytes that nothing sets afterwards must be zero, not the 0xFF of unused space, so
    // this comes before the header fields.
    std::fill(image.begin(), image.begin() + 0xC0, 0x00);
    put(image, kTitleOffset, DemoTitle(layout.gameCode));
    put(image, kGameCodeOffset, layout.gameCode);
    put(image, kMakerCodeOffset, "01");
    // The cartridge header format requires this constant.
    image[kFixedValueOffset] = 0x96;
    image[kRevisionOffset] = std::uint8_t(layout.revision);
    // The sum covers the title through the revision byte, so all those fields must be written by
    // now; a later change to one would make the check byte wrong.
    int sum = 0;
    for (std::int32_t i = kTitleOffset; i <= kRevisionOffset; ++i) {
        sum += image[i];
    }
    // Chosen so that the sum, this byte and 0x19 add up to a multiple of 256. For a sum of 0x5C3
    // it is 0x24, as 0x5C3 + 0x24 + 0x19 = 0x600.
    image[kComplementOffset] = std::uint8_t((-sum - 0x19) & 0xFF);

    const Charset charset = DemoCharset(layout);
    auto putNames = [&](std::int64_t record0) {
        // Record 0, the placeholder of move 0, is "-" in both tables.
        std::vector<std::uint8_t> placeholder = {0xAE, 0xFF};
        placeholder.resize(std::size_t(nameBytes), 0x00);
        std::copy(placeholder.begin(), placeholder.end(), image.begin() + record0);
        for (std::size_t k = 0; k < names.size(); ++k) {
            // A record is the encoded text, an end mark 0xFF and zeros up to the record size. The
            // text must leave room for the mark, since the resize would cut it off.
            std::vector<std::uint8_t> bytes = EncodeText(names[k], charset).value();
            bytes.push_back(0xFF);
            bytes.resize(std::size_t(nameBytes), 0x00);
            std::copy(bytes.begin(), bytes.end(),
                      image.begin() + record0 + std::int64_t(k + 1) * nameBytes);
        }
    };
    // The first entry is a parameter so that a stale list can be told from the live one by its
    // TM01 move. Entries are stored low byte first: 264 is 0x0108 and becomes 08 01.
    auto putTmList = [&](std::int64_t at, std::uint16_t tm01) {
        for (std::size_t i = 0; i < DemoTmMoves().size(); ++i) {
            const std::uint16_t move = i == 0 ? tm01 : DemoTmMoves()[i];
            image[std::size_t(at) + 2 * i] = std::uint8_t(move & 0xFF);
            image[std::size_t(at) + 2 * i + 1] = std::uint8_t(move >> 8);
        }
    };
    // A copy of the list other than the one at tmOffset is followed by data, not by 0xFFFF: its
    // last eight entries and an end mark would read as a second HM move list.
    auto putTmListCopy = [&](std::int64_t at, std::uint16_t tm01) {
        putTmList(at, tm01);
        const std::size_t after = std::size_t(at) + 2 * DemoTmMoves().size();
        image[after] = 0x00;
        image[after + 1] = 0x00;
    };
    // Written even when the tables are moved, so the old place still holds a full name table.
    putNames(namesBegin);
    // FireRed, LeafGreen and Emerald keep an unreferenced copy of the TM/HM list; a hack that
    // moved the list leaves it as it was.
    const std::optional<GameIdentity> identity = IdentifyGame(layout.gameCode, layout.revision);
    const VersionFacts* facts =
        identity ? FindVersionFacts(layout.gameCode, identity->layoutRevision) : nullptr;
    if (facts != nullptr && facts->tmListUnusedCopy && facts->tmList == layout.tmOffset) {
        // With moved tables this copy takes the same stale TM01 as the list left at the old place,
        // so only the list in use has the real move.
        putTmListCopy(*facts->tmListUnusedCopy,
                      layout.movedTables ? kDemoStaleTm01Move : DemoTmMoves()[0]);
    }
    // From here on these two say where the game reads its tables; pointers and routines must use
    // them, not the layout's offsets.
    std::int64_t liveNames = namesBegin;
    std::int64_t liveTm = tmBegin;
    if (layout.movedTables) {
        liveNames = DemoMovedNameOffset(layout) - nameBytes;
        liveTm = DemoMovedTmOffset(layout);
        putNames(liveNames);
        putTmListCopy(liveTm, DemoTmMoves()[0]);
        // The old list differs from the moved one in TM01 alone, so a reader that takes the old
        // place gets a wrong first move.
        putTmList(tmBegin, kDemoStaleTm01Move);
    } else {
        putTmList(tmBegin, DemoTmMoves()[0]);
    }
    if (layout.learnerTables) {
        PlaceDemoLearnerTables(image, layout);
    }
    if (layout.learnerTables) {
        PlaceDemoEvolutions(image, layout);
        PlaceDemoTutors(image, layout);
        PlaceDemoItems(image, layout);
    }
    // Routines are laid only inside this branch, so a layout that asks for routines without
    // pointers, or whose game is not identified, gets none.
    if (layout.pointers && identity) {
        putDemoPointers(image, layout, *identity, liveNames, liveTm);
        const std::optional<DemoLearnerPlaces> places =
            layout.learnerTables ? std::optional(LearnerPlacesOf(layout)) : std::nullopt;
        if (layout.routines) {
            // The callback tells where each table lies in this image and answers nullopt for one
            // the image does not have.
            LayDemoRoutines(
                image, {layout.gameCode, layout.revision},
                [&](FactTable table) -> std::optional<std::int64_t> {
                    switch (table) {
                    case FactTable::MoveNames:
                        return liveNames;
                    case FactTable::TmList:
                        return liveTm;
                    case FactTable::Compatibility:
                        return places ? std::optional<std::int64_t>(places->compatibility)
                                      : std::nullopt;
                    case FactTable::SpeciesNames:
                        return places ? std::optional<std::int64_t>(places->speciesNames)
                                      : std::nullopt;
                    case FactTable::BattleMoves:
                        return places ? std::optional<std::int64_t>(places->battleMoves)
                                      : std::nullopt;
                    case FactTable::HmMoves:
                        // This place is itself optional, so it can be empty even when learner
                        // tables are present.
                        return places ? places->hmMoveList : std::nullopt;
                    case FactTable::Evolutions:
                        return layout.learnerTables ? DemoEvolutionPlace(layout) : std::nullopt;
                    case FactTable::Items:
                    case FactTable::MoveDescriptions: {
                        const std::optional<DemoItemPlaces> items =
                            layout.learnerTables ? DemoItemPlacesOf(layout) : std::nullopt;
                        if (!items) {
                            return std::nullopt;
                        }
                        return table == FactTable::Items ? items->items : items->moveDescriptions;
                    }
                    case FactTable::TutorMoves:
                    case FactTable::TutorCompatibility:
                        // The tutor tables are looked up at the version's retail place, and
                        // reported only with learner tables, as they are not placed otherwise.
                        if (const RetailPlace* tutors =
                                FindRetailPlace({layout.gameCode, layout.revision}, table);
                            tutors != nullptr && layout.learnerTables) {
                            return tutors->offset;
                        }
                        return std::nullopt;
                    default:
                        return std::nullopt;
                    }
                });
        }
    }
    // Must stay last: it works on the finished image, moving the tables and expecting the routines
    // where the steps above laid them.
    if (layout.longerTables) {
        PlaceLongerTables(image, layout);
    }
    return image;
}

void WriteDemoRom(const std::filesystem::path& out, const DemoRomLayout& layout)
{
    // The whole image is built before the file is touched, so a rejected layout throws without
    // writing anything.
    const std::vector<std::uint8_t> image = BuildDemoRom(layout);
    WriteNewFile(out, image);
}

} // namespace rom::demo
