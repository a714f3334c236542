#pragma once

// Finding a ROM's tables: the move names, the TM/HM list, the TM/HM compatibility table, the
// species names and the battle moves. Each is looked for, in this order, at the place a profile
// gives (the user's own profile folder first, then the shipped Data/), where the game's own
// pointer points (the header block of FireRed, LeafGreen and Emerald, the pointer slots known for
// the version; the battle moves have none), and by a scan for the table's shape that keeps only a
// place some pointer in the ROM refers to. Every place is verified before it is used; one that
// fails is reported and the next way tried. When a profile and the game's pointer disagree, the
// pointer wins (a hack moves a table and rewrites the pointers), unless the user asked for the
// profile. A profile's place that no pointer of the game can confirm is compared with what a
// scan finds whenever the file is scanned anyway, and a difference is reported.

#include "rom/file_access.h"
#include "rom/gen3.h"
#include "rom/profile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

enum class TableKind { MoveNames, TmList, Compatibility, SpeciesNames, BattleMoves };

// What a table is called in messages: "the move-name table", "the TM table", ...
std::string TableName(TableKind kind);

enum class PlaceSource { Profile, HeaderPointer, PointerSlot, StructureScan };

// "profile", "header block", "pointer slot", "scan".
std::string_view SourceName(PlaceSource source);

// Where a table lies in the file, record 0 first, and what vouches for it.
struct TablePlace {
    TableKind kind = TableKind::MoveNames;
    std::int64_t offset = 0;
    std::int32_t recordBytes = 0;
    std::int32_t records = 0;
    // The first record that is used: the move names list records 1.. (record 0 is the
    // placeholder of move 0), the TM table every entry from 0.
    std::int32_t firstUsed = 0;
    PlaceSource source = PlaceSource::Profile;
    // Where it was found, for messages: "profile /x/Data/BPRE.ini line 3".
    std::string origin;
    // The checks it passed, in words.
    std::vector<std::string> checks;

    std::int64_t usedBegin() const { return offset + std::int64_t(firstUsed) * recordBytes; }
    std::int64_t end() const { return offset + std::int64_t(records) * recordBytes; }
};

struct TableFinding {
    TableKind kind = TableKind::MoveNames;
    // The place in use; nullopt when none could be found and verified.
    std::optional<TablePlace> place;
    // Every way tried, in order, and what came of it.
    std::vector<std::string> tried;
    // What else a user should know: a profile the game's pointer overrode, an unreferenced copy
    // that differs from the table the game reads.
    std::vector<std::string> notes;
    // Why there is no place, when there is none.
    std::string problem;
    // What a scan needs to know of the ways tried before it: the place a profile gave that
    // failed its check (named when a scan finds another), and whether the place in use is a
    // profile's that no pointer of the game confirmed (a scan compares it with what it finds).
    std::optional<std::int64_t> failedProfileOffset;
    bool unconfirmedProfile = false;
    // Whether its scan was left for when the table is first needed (LocateDeferredTables).
    bool deferred = false;
};

struct LocateOptions {
    // Searched in order for <code>-<revision>.ini and <code>.ini.
    std::vector<std::filesystem::path> profileFolders;
    // A profile the user named: it is used whatever the folders hold, and its places win over the
    // game's pointers.
    std::filesystem::path profile;
};

struct LocatedTables {
    // The game, language and revision; nullopt for a code that is none of the five games.
    std::optional<GameIdentity> game;
    // The profile used (empty for none), what it says, and the profiles passed over.
    std::filesystem::path profile;
    ProfileValues profileValues;
    std::vector<std::string> profileNotes;
    TableFinding moveNames;
    TableFinding tmList;
    TableFinding compatibility;
    TableFinding speciesNames;
    TableFinding battleMoves;
    // Whether the file was scanned (read whole, once).
    bool scanned = false;
    // Whether a finding waits for its scan (TableFinding::deferred).
    bool hasDeferred() const;
    // Every table's finding, in the order above.
    std::vector<const TableFinding*> findings() const;
    std::vector<TableFinding*> findings();
    // The checks and notes of every table as the lines `quillane-tm locate` prints.
    std::vector<std::string> report() const;
};

// The user's own profile folder: $XDG_DATA_HOME/quillane-pro/Data, or
// ~/.local/share/quillane-pro/Data without XDG_DATA_HOME; empty when neither can be formed.
std::filesystem::path UserProfileFolder();

// Finds and verifies the tables of the open ROM file (size bytes, with this game code and
// revision). Throws RomError only when the file cannot be read or a profile the user named cannot
// be used; a table that is not found has its problem in its finding.
//
// When the battle moves are the only table that profile and pointers leave without a place, the
// file is not scanned for them: only a few windows and reports show them, and a scan reads the
// whole file. Their finding is marked deferred, with kDeferredScan in what was tried, until
// LocateDeferredTables runs the scan. When the file is scanned for another table, they are looked
// for in the same scan.
LocatedTables LocateTables(const FileHandle& file, const std::filesystem::path& rom,
                           std::int64_t size, const std::string& gameCode, int revision,
                           const LocateOptions& options);

// What a deferred finding says it tried until its scan is made.
inline constexpr std::string_view kDeferredScan =
    "a scan: made when the battle moves are first needed";

// Runs the scan LocateTables deferred, on the same file (size bytes), with the checks, notes and
// problem text of a scan at open; afterwards no finding is deferred. Does nothing when none is.
// Throws nothing: a file that cannot be read whole is the finding's problem.
void LocateDeferredTables(const FileHandle& file, const std::filesystem::path& rom,
                          std::int64_t size, LocatedTables& located);

// Gives up the deferred scan: the findings stay without a place, with why no scan was made
// ("a scan: not made: <reason>") in what was tried and in their problem.
void RefuseDeferredTables(const std::filesystem::path& rom, LocatedTables& located,
                          const std::string& reason);

// The checks a place must pass, on the table's bytes (records x recordBytes from record 0).
// Returns the checks passed, or the first failure in reason. A strict check (for places found by
// a scan) allows no bad record; otherwise a few may fail, as a hack or the user's own edits leave
// them, and the checks say so.
std::optional<std::vector<std::string>> CheckMoveNameBytes(std::span<const std::uint8_t> bytes,
                                                           std::int32_t recordBytes,
                                                           Charset charset, bool strict,
                                                           std::string& reason);
std::optional<std::vector<std::string>> CheckTmListBytes(std::span<const std::uint8_t> bytes,
                                                         int moveCount, bool strict,
                                                         std::string& reason);

} // namespace rom
