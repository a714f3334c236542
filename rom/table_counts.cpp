/*
 * Reads a game's species, TM and move counts out of its machine code and name tables, and drops
 * profile places that were meant for other counts. CountsFromGame takes routines already located,
 * picks the number out of known instruction bytes at fixed distances from their start, and for
 * species falls back on counting names with NameExtent. Each count it sets gets a sentence in
 * sources, and one it cannot establish stays empty. PassOverPlacesOfOtherCounts works on the
 * settled counts and edits the profile values in place, so it has to run before those places are
 * used.
 */
#include "rom/table_counts.h"

#include "rom/game_text.h"
#include "rom/offset_text.h"

#include <algorithm>

namespace rom {
namespace {

// No game of the formats the program knows has more: a name table read past this is no table.
constexpr int kMostNames = 4096;
constexpr int kMostSpecies = kMostNames;

// The bytes are little-endian: 9C 01 00 00 gives 0x19C, or 412. Each is widened to unsigned before
// the shift, since a high top byte shifted as an int would reach the sign bit.
std::uint32_t wordOf(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// All or nothing: a range that leaves the file or a short read gives nullopt, so callers never see
// part of the bytes.
std::optional<std::vector<std::uint8_t>> readAt(const FileHandle& file, std::int64_t size,
                                                std::int64_t at, std::size_t count)
{
    if (at < 0 || at + std::int64_t(count) > size) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(count);
    if (file.readAt(at, bytes.data(), count) != std::int64_t(count)) {
        return std::nullopt;
    }
    return bytes;
}

// The number r0 is given at `at` before a `cmp Rn, r0`: `mov r0,#imm8; lsl r0,r0,#1` (how the
// retail games make 412) or `ldr r0,[pc,#imm8]` (a number no shifted byte makes), with or
// without a `mov r0,r0` after it.
std::optional<std::uint32_t> comparedNumber(const FileHandle& file, std::int64_t size,
                                            std::int64_t at)
{
    // Six bytes hold the longest form, three Thumb instructions of two bytes, each stored low byte
    // first.
    const std::optional<std::vector<std::uint8_t>> code = readAt(file, size, at, 6);
    if (!code) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& c = *code;
    // CE 20 40 00 followed by the compare gives 0xCE, or 206, doubled to 412. The mask leaves out
    // the three bits that name Rn, so any low register may be compared, but the other operand must
    // be r0.
    if (c[1] == 0x20 && c[2] == 0x40 && c[3] == 0x00 && c[5] == 0x42 && (c[4] & 0xF8) == 0x80) {
        return std::uint32_t(c[0]) << 1;
    }
    // The compare has to follow, directly or after the one filler instruction; a load of r0 on its
    // own is no proof that the number is a bound.
    const bool cmpNext = c[3] == 0x42 && (c[2] & 0xF8) == 0x80;
    const bool cmpAfterMov = c[2] == 0x00 && c[3] == 0x1C && c[5] == 0x42 && (c[4] & 0xF8) == 0x80;
    if (c[1] == 0x48 && (cmpNext || cmpAfterMov)) {
        // A Thumb load counts words from the instruction's address plus 4, rounded down to a
        // multiple of 4. At 0x102 with an operand of 3 that is 0x104 + 12 = 0x110. File offsets
        // can stand for addresses here because the ROM is mapped at a multiple of 4.
        const std::int64_t literal = ((at + 4) & ~std::int64_t(3)) + std::int64_t(c[0]) * 4;
        if (const auto word = readAt(file, size, literal, 4)) {
            return wordOf(word->data());
        }
    }
    return std::nullopt;
}

struct Bound {
    // Matched by exact text with the routine name of a reading's facts, so the two spellings must
    // stay the same.
    std::string_view routine;
    // Where the number is made, from the routine's first byte.
    std::int64_t at;
};

// The routines that compare a species with the egg's number before they read the compatibility
// table.
constexpr Bound kSpeciesBounds[] = {{"CanMonLearnTMHM", 22}, {"CanSpeciesLearnTMHM", 14}};

std::string at(std::int64_t offset)
{
    return HexOffset(offset);
}

} // namespace

int NameExtent(const FileHandle& file, std::int64_t size, std::int64_t offset,
               std::int32_t recordBytes, Charset charset)
{
    // A name needs at least one character and its 0xFF, hence two bytes.
    if (recordBytes < 2 || offset < 0 || offset >= size) {
        return 0;
    }
    // One record more than kMostNames, because record 0 is read but not counted; the result is
    // thus at most 4096. Near the end of the file only the whole records that still fit are taken.
    const std::int64_t most = std::min<std::int64_t>(kMostNames + 1, (size - offset) / recordBytes);
    std::vector<std::uint8_t> bytes(std::size_t(most * recordBytes));
    if (file.readAt(offset, bytes.data(), bytes.size()) != std::int64_t(bytes.size())) {
        return 0;
    }
    int names = 0;
    // Record 0 is skipped without a look at its content. The first record that fails ends the
    // count, even if names follow it: good records 1 to 354 and a bad 355 give 354.
    for (std::int64_t k = 1; k < most; ++k) {
        const GameTextRecord record = DecodeRecord(
            std::span(bytes).subspan(std::size_t(k * recordBytes), std::size_t(recordBytes)),
            charset);
        if (!record.terminated || record.unknownBytes > 0 || record.text.empty()) {
            break;
        }
        ++names;
    }
    return names;
}

GameCounts CountsFromGame(const FileHandle& file, std::int64_t size, const CodeFindings& code,
                          const TableContext& context)
{
    GameCounts counts;
    if (const CodeFinding* found = code.of(FactTable::Compatibility)) {
        for (const CodeTarget& target : found->targets) {
            for (const RoutineReading& reading : target.readings) {
                for (const Bound& bound : kSpeciesBounds) {
                    // The first bound found wins; once species is set, later readings are passed
                    // over.
                    if (counts.species || reading.facts().routine != bound.routine) {
                        continue;
                    }
                    const auto egg = comparedNumber(file, size, reading.match + bound.at);
                    // The egg's number is itself the count: 412 means records 0 to 411. The range
                    // is tested while the value is unsigned, so a huge word is refused before it
                    // could turn negative as an int.
                    if (egg && *egg > 1 && *egg <= std::uint32_t(kMostSpecies)) {
                        counts.species = int(*egg);
                        counts.sources.push_back(
                            std::to_string(*egg) + " species: the egg's number " +
                            std::string(bound.routine) + " at " + at(reading.match) +
                            " compares with before it reads the compatibility table");
                    }
                }
            }
        }
    }
    if (const CodeFinding* found = code.of(FactTable::TmList)) {
        for (const CodeTarget& target : found->targets) {
            for (const RoutineReading& reading : target.readings) {
                const std::string_view routine = reading.facts().routine;
                // As with the species, the first routine that yields a number settles the count.
                if (counts.tms || (routine != "IsMoveHm" && routine != "IsHMMove")) {
                    continue;
                }
                // `add r0,#imm8` at byte 12: the first HM's entry, past the TMs.
                const auto add = readAt(file, size, reading.match + 12, 2);
                // 0x30 is the opcode byte of an add to r0, and the byte before it is the amount.
                // List entries count from 0, so the first HM's index equals the number of TMs: 32
                // 30 gives 50, with the TMs in entries 0 to 49.
                if (add && (*add)[1] == 0x30 && (*add)[0] > 0) {
                    counts.tms = (*add)[0];
                    counts.sources.push_back(std::to_string(*counts.tms) +
                                             " TMs: " + std::string(routine) + " at " +
                                             at(reading.match) + " reads the HMs from entry " +
                                             std::to_string(*counts.tms) + " of the TM/HM list");
                }
            }
        }
    }
    const CodeFinding* names = code.of(FactTable::MoveNames);
    if (names != nullptr && !names->targets.empty()) {
        // Only the first target is used, even where the code reads move names from several places.
        const std::int64_t offset = names->targets.front().offset;
        const RetailPlace* retail =
            context.game ? FindRetailPlace({context.game->gameCode, context.game->revision},
                                           FactTable::MoveNames)
                         : nullptr;
        // The record length must be right before names are counted, since a wrong step would soon
        // land in the middle of a name. The profile's value goes before the language's.
        const std::int32_t recordBytes = context.profile.nameLength
                                             ? std::int32_t(context.profile.nameLength->value)
                                             : std::int32_t(context.japanese() ? 8 : 13);
        // At the version's known place the count comes from its facts, less record 0: 355 records
        // would give 354 moves. Elsewhere the names are counted, and a run shorter than kMoveCount
        // is not believed, which leaves moves empty.
        if (retail != nullptr && retail->offset == offset) {
            counts.moves = int(retail->records) - 1;
            counts.sources.push_back(std::to_string(*counts.moves) +
                                     " moves: the version's move-name table at " + at(offset) +
                                     ", which the game's code reads");
        } else if (const int extent =
                       NameExtent(file, size, offset, recordBytes, context.charset());
                   extent >= kMoveCount) {
            counts.moves = extent;
            counts.sources.push_back(std::to_string(extent) +
                                     " moves: the names of the move-name table at " + at(offset) +
                                     ", which the game's code reads, up to the first record "
                                     "that is no name");
        }
    }
    const CodeFinding* species = code.of(FactTable::SpeciesNames);
    if (!counts.species && species != nullptr && !species->targets.empty()) {
        // No bound was found: the species names the game's code reads say how many there are.
        const std::int64_t offset = species->targets.front().offset;
        const std::int32_t recordBytes = context.profile.speciesLength
                                             ? std::int32_t(context.profile.speciesLength->value)
                                             : std::int32_t(context.japanese() ? 6 : 11);
        // NameExtent leaves out record 0 but the species count includes it, hence the 1 added: 411
        // names make 412 species. The move count above has no such 1. The upper bound keeps the
        // total within kMostSpecies.
        if (const int extent = NameExtent(file, size, offset, recordBytes, context.charset());
            extent + 1 >= kSpeciesCount && extent < kMostSpecies) {
            counts.species = extent + 1;
            counts.sources.push_back(std::to_string(extent + 1) +
                                     " species: the names of the species-name table at " +
                                     at(offset) +
                                     ", which the game's code reads, up to the first record "
                                     "that is no name");
        }
    }
    return counts;
}

void PassOverPlacesOfOtherCounts(ProfileValues& values, const TableCounts& counts,
                                 std::vector<std::string>& notes)
{
    struct Place {
        // References into values, so that resetting the offset and setting the problem below
        // change the profile itself.
        std::optional<ProfileNumber>& offset;
        std::string& problem;
        std::string_view key;
        std::string_view table;
        // True when the place may stay: the game's count is the retail one, or the profile gives a
        // count of its own.
        bool counted;
        int retail;
        int game;
        std::string_view what;
    };
    std::string unusedProblem;
    // Any difference matters, fewer as well as more. A count in the profile shows that its author
    // knew the table's length, so the place is then kept.
    const bool otherMoves = counts.moves != kMoveCount && !values.nameCount;
    const bool otherSpecies = counts.species != kSpeciesCount && !values.speciesCount;
    const bool otherMachines = counts.machines != kMachineCount && !values.tmCount;
    // Three counts govern six places: the battle moves and move descriptions follow the move
    // names' count, and the compatibility table follows the species count.
    Place places[] = {
        {values.nameOffset, values.nameOffsetProblem, "[Nameoffset] offset", "the move names",
         !otherMoves, kMoveCount, counts.moves, "moves"},
        {values.battleMovesOffset, values.battleMovesOffsetProblem, "[Battlemoves] offset",
         "the battle moves", !otherMoves, kMoveCount, counts.moves, "moves"},
        {values.moveDescriptionsOffset, values.moveDescriptionsOffsetProblem,
         "[Movedescriptions] offset", "the move descriptions", !otherMoves, kMoveCount,
         counts.moves, "moves"},
        {values.tmOffset, values.tmOffsetProblem, "[Dataoffset] offset", "the TM/HM list",
         !otherMachines, kMachineCount, counts.machines, "machines"},
        {values.speciesOffset, values.speciesOffsetProblem, "[Speciesnames] offset",
         "the species names", !otherSpecies, kSpeciesCount, counts.species, "species"},
        {values.compatibilityOffset, values.compatibilityOffsetProblem, "[Compatibility] offset",
         "the compatibility table", !otherSpecies, kSpeciesCount, counts.species, "species"},
    };
    for (Place& place : places) {
        // Places the profile does not give are skipped too, so they get no note and keep the
        // problem text they had.
        if (place.counted || !place.offset) {
            continue;
        }
        // Built before the reset below, because it quotes the offset's value and line.
        const std::string why =
            "profile " + values.file.string() + " line " + std::to_string(place.offset->line) +
            " gives " + std::string(place.key) + " " + HexOffset(place.offset->value) + " for " +
            std::string(place.table) + " of " + std::to_string(place.retail) + " " +
            std::string(place.what) + " and no count; the game's code counts " +
            std::to_string(place.game) +
            ", so the place is passed over (a count in the profile keeps it)";
        notes.push_back(why);
        // The same text goes to the notes and to the place's own problem, so whoever later asks
        // for this place learns why it is absent.
        place.problem = why;
        place.offset.reset();
    }
}

} // namespace rom
