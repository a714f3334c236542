#pragma once

// What the program knows of one kind of table, in one place: its shape (taken from the profile
// where it gives one, from the game's layout and the counts of the tables found otherwise), where
// a profile gives its place, the pointer of the game that refers to it, a quick look that picks
// out the places worth checking, and the checks a place must pass. The decoder of each kind lives
// beside its rules. The locator (rom/table_locator.h) loops over the rules; it knows no kind.

#include "rom/gen3.h"
#include "rom/profile.h"
#include "rom/tmhm_compatibility.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

enum class TableKind {
    MoveNames,
    TmList,
    Compatibility,
    SpeciesNames,
    BattleMoves,
    HmMoveList,
    Items,
    MoveDescriptions,
};

// How a place was found. A place the game's own code reads (its pointers) or that the user gave
// and that verifies may be written; a place found by its shape alone is shown, never written.
enum class PlaceSource {
    Profile,
    HeaderPointer,
    PointerSlot,
    StructureScan,
    ContentSearch,
    // A routine of the game, known by its signature, whose literal is the table's address.
    Routine,
};

// "profile", "header block", "pointer slot", "scan", "search", "the game's code".
std::string_view SourceName(PlaceSource source);

// The numbers every range check uses, taken once from the tables found: the move names give the
// moves, the species names the species, the TM/HM list the machines.
struct TableCounts {
    int moves = kMoveCount;
    int species = kSpeciesCount;
    int machines = kMachineCount;
    // The TMs among the machines; the HMs follow them.
    int tms = kTmMachines;

    MachineSet machineSet() const { return {tms, machines - tms}; }
};

struct TableShape {
    std::int32_t recordBytes = 1;
    std::int32_t records = 1;
    // The first record that is used: the move names list records 1.. (record 0 is the
    // placeholder of move 0), the TM/HM list every entry from 0.
    std::int32_t firstUsed = 0;

    std::int64_t bytes() const { return std::int64_t(recordBytes) * records; }
};

// What the rules may ask of the ROM being located.
struct TableContext {
    std::optional<GameIdentity> game;
    const VersionFacts* facts = nullptr;
    ProfileValues profile;
    TableCounts counts;
    // The HM entries of the TM/HM list, once it is found (the HM move list repeats them).
    std::vector<std::uint16_t> hmMoves;

    Charset charset() const { return game ? game->charset() : Charset::Western; }
    bool japanese() const { return game && game->japaneseLayout(); }
};

// The place a profile gives, its line, or why its key cannot be used.
struct ProfilePlace {
    std::optional<std::int64_t> offset;
    int line = 0;
    std::string problem;
};

// A pointer of the game known to hold the table's address.
struct PointerWay {
    std::int64_t slot = 0;
    PlaceSource source = PlaceSource::PointerSlot;
};

// What a check of a place's bytes came to: the checks passed in words, or the first failure.
struct CheckResult {
    bool passed = false;
    std::vector<std::string> checks;
    std::string reason;

    static CheckResult Pass(std::vector<std::string> checks)
    {
        return {true, std::move(checks), {}};
    }
    static CheckResult Fail(std::string reason) { return {false, {}, std::move(reason)}; }
};

class TableRules {
public:
    virtual ~TableRules() = default;

    virtual TableKind kind() const = 0;
    // What the table is called in messages: "the move-name table".
    virtual std::string_view name() const = 0;
    // The same without its article, for a label: "move-name table".
    std::string_view label() const { return name().substr(name().find(' ') + 1); }

    virtual TableShape shape(const TableContext& context) const = 0;
    virtual ProfilePlace profilePlace(const ProfileValues& profile,
                                      const TableShape& shape) const = 0;
    virtual std::optional<PointerWay> pointer(const TableContext&) const { return std::nullopt; }
    // A table no pointer of the game names is searched for by what it must hold: these bytes, at
    // one 2-aligned place outside every other table found. nullopt for a table found by its
    // shape; otherwise, when it cannot be looked for, the reason is set.
    virtual std::optional<std::vector<std::uint8_t>> content(const TableContext&,
                                                             std::string& reason) const
    {
        reason.clear();
        return std::nullopt;
    }
    virtual bool foundByContent() const { return false; }
    // Why the game keeps no such table; empty when it does.
    virtual std::string absence(const TableContext&) const { return {}; }
    // Whether the open may leave its scan for when the table is first needed: a table only a few
    // windows and reports show.
    virtual bool scanMayWait() const { return false; }
    // Whether a scan that finds several places must use none: a table the program writes must be
    // the one the game reads, and with two nothing says which.
    virtual bool scanNeedsOnePlace() const { return false; }

    // A copy of the table the game never reads, which some tools edit instead; nullopt for none.
    virtual std::optional<std::int64_t> unusedCopy(const TableContext&) const
    {
        return std::nullopt;
    }
    // What a user should know of such a copy (at copyAt) that differs from the live table; empty
    // when they agree.
    virtual std::string copyNote(std::span<const std::uint8_t>, std::span<const std::uint8_t>,
                                 std::int64_t) const
    {
        return {};
    }

    // A cheap look at a place some pointer refers to: bytes runs from the place to the end of
    // the file, at is the place's offset.
    virtual bool quickLook(const TableContext& context, const TableShape& shape,
                           std::span<const std::uint8_t> bytes, std::int64_t at) const = 0;
    // The checks on the table's bytes (shape.records records from record 0). A strict check (for
    // places found by a scan) allows no bad record; otherwise a few may fail, as a hack or the
    // user's own edits leave them, and the checks say so.
    virtual CheckResult check(const TableContext& context, const TableShape& shape,
                              std::span<const std::uint8_t> bytes, bool strict) const = 0;
};

// The rules of each kind, and every kind in the order the locator finds and reports them.
const TableRules& RulesOf(TableKind kind);
std::span<const TableKind> AllTableKinds();

// "the move-name table", ...
inline std::string TableName(TableKind kind)
{
    return std::string(RulesOf(kind).name());
}

} // namespace rom
