#pragma once

// Finding a ROM's tables. Each kind (rom/table_rules.h) is looked for, in this order, where the
// game's own code reads it (its routines, known by their signatures: rom/code_locator.h), at the
// place a profile gives (the user's own profile folder first, then the shipped Data/), where the
// game's own pointer points (the header block of FireRed, LeafGreen and Emerald, the pointer slots
// known for the version), and by a scan for the table's shape that keeps only a place some pointer
// in the ROM refers to. Every place is verified before it is used; one that fails is kept as an
// attempt and the next way tried. When a profile and the game's pointer disagree, the pointer
// wins (a hack moves a table and rewrites the pointers), unless the user asked for the profile.
// A profile's place that no pointer of the game can confirm is compared with what a scan finds
// whenever the file is scanned anyway, and a difference is noted. The HM move list, which no
// pointer names, is searched for by its content once the TM/HM list is found.

#include "rom/file_access.h"
#include "rom/gen3.h"
#include "rom/profile.h"
#include "rom/table_rules.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

// One way tried to find a table, and what came of it.
struct Attempt {
    PlaceSource source = PlaceSource::Profile;
    // Profile: the file and line that give the place.
    std::filesystem::path profile;
    int line = 0;
    // A pointer's slot; for a scan, the first pointer that refers to the place found.
    std::optional<std::int64_t> pointerAt;
    // Scan: how many pointers refer to the place found.
    int references = 0;
    // Where it led; nullopt when it led to no place.
    std::optional<std::int64_t> offset;
    bool verified = false;
    // Why it failed: the failed check, or why it led nowhere.
    std::string reason;
    // Scan: other places of the shape that pointers refer to, when nothing says which is read.
    std::vector<std::int64_t> alsoFound;
    // Routine: the first routine whose literal leads here ("CanMonLearnTMHM"), its first byte,
    // its literal, and how many routines in all lead here.
    std::string routine;
    std::int64_t routineAt = 0;
    std::int64_t literalAt = 0;
    int routines = 0;
};

// The attempt as a line of what was tried: "profile /x/Data/BPRE.ini line 3 gives 0x247094:
// verified".
std::string DescribeAttempt(const Attempt& attempt);

// Where a table lies in the file, record 0 first, and what vouches for it.
struct TablePlace {
    TableKind kind = TableKind::MoveNames;
    std::int64_t offset = 0;
    std::int32_t recordBytes = 0;
    std::int32_t records = 0;
    std::int32_t firstUsed = 0;
    // The way that found it.
    Attempt way;
    // The checks it passed, in words.
    std::vector<std::string> checks;

    PlaceSource source() const { return way.source; }
    // Whether a save may write it: the game's code reads it (a routine, the game's pointer at a
    // slot its code keeps, the header block), or the user gave it (a profile) and it verifies. A
    // place found by its shape or content alone is shown and read, never written.
    bool writable() const
    {
        return way.source != PlaceSource::StructureScan && way.source != PlaceSource::ContentSearch;
    }
    // Why it is not written, naming the way out; empty for a writable place.
    std::string readOnlyReason() const;
    // Where it was found, for messages: "profile /x/Data/BPRE.ini line 3".
    std::string origin() const;
    std::int64_t usedBegin() const { return offset + std::int64_t(firstUsed) * recordBytes; }
    std::int64_t end() const { return offset + std::int64_t(records) * recordBytes; }
    // The records that are used: the moves, the species, the machines.
    std::int32_t usedRecords() const { return records - firstUsed; }
};

struct TableFinding {
    TableKind kind = TableKind::MoveNames;
    // The place in use; nullopt when none could be found and verified.
    std::optional<TablePlace> place;
    // Every way tried, in order.
    std::vector<Attempt> attempts;
    // What else a user should know: a profile the game's pointer overrode, an unreferenced copy
    // that differs from the table the game reads.
    std::vector<std::string> notes;
    // Whether its scan (or search) was left for when the table is first needed.
    bool deferred = false;
    // What a scan needs to know of the ways tried before it: whether the place in use is a
    // profile's that no pointer of the game confirmed (a scan compares it with what it finds).
    bool unconfirmedProfile = false;
    // The ROM, for the problem's words.
    std::filesystem::path rom;
    // Why no way could be tried at all, when none could.
    std::string untried;

    // Every way tried, as lines, with the deferred scan last.
    std::vector<std::string> tried() const;
    // Why there is no place; empty when there is one.
    std::string problem() const;
};

// What a deferred finding says it tried until its scan is made.
inline constexpr std::string_view kDeferredScan =
    "a scan: made when the battle moves are first needed";
inline constexpr std::string_view kDeferredSearch =
    "a search: made when the HM move list is first needed";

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
    // The profile's places that the game's code or its pointer overruled, one line each naming
    // the profile, its line and what was used instead.
    std::vector<std::string> overruledProfile;
    // The profiles passed over for another revision, each naming the profile, its line and the
    // profile used instead (or none); and, when no profile is used, where none was found.
    std::vector<std::string> passedOverProfiles;
    std::string noProfile;
    // Whether the file was searched whole for the game's routines (none lay where the facts
    // place them for the version).
    bool routinesSearched = false;
    // One finding per kind, in the order of AllTableKinds().
    std::vector<TableFinding> all;
    // What the rules know of this ROM: its game, profile, counts and HM entries.
    TableContext context;
    // Where the counts came from, where the game's code or tables say them, in words.
    std::vector<std::string> countSources;
    // Whether the file was scanned (read whole, once).
    bool scanned = false;

    const TableFinding& operator[](TableKind kind) const { return all[std::size_t(kind)]; }
    TableFinding& operator[](TableKind kind) { return all[std::size_t(kind)]; }
    const TableFinding& moveNames() const { return (*this)[TableKind::MoveNames]; }
    const TableFinding& tmList() const { return (*this)[TableKind::TmList]; }
    const TableFinding& compatibility() const { return (*this)[TableKind::Compatibility]; }
    const TableFinding& speciesNames() const { return (*this)[TableKind::SpeciesNames]; }
    const TableFinding& battleMoves() const { return (*this)[TableKind::BattleMoves]; }
    const TableFinding& hmMoveList() const { return (*this)[TableKind::HmMoveList]; }
    const TableFinding& items() const { return (*this)[TableKind::Items]; }
    const TableFinding& moveDescriptions() const { return (*this)[TableKind::MoveDescriptions]; }
    // The moves, species and machines, as the tables found give them.
    const TableCounts& counts() const { return context.counts; }
    // Whether a finding waits for its scan (TableFinding::deferred).
    bool hasDeferred() const;
    // The checks and notes of every table as the lines `quillane-tm locate` prints.
    std::vector<std::string> report() const;
};

// Finds and verifies the tables of the open ROM file (size bytes, with this game code and
// revision). Throws RomError only when the file cannot be read or a profile the user named cannot
// be used; a table that is not found has its problem in its finding.
//
// The file is read whole only when a table other than those whose scan may wait (the battle
// moves) and the HM move list needs it; those are then looked for in the same pass. Otherwise
// their findings are marked deferred until LocateDeferredTables.
LocatedTables LocateTables(const FileHandle& file, const std::filesystem::path& rom,
                           std::int64_t size, const std::string& gameCode, int revision,
                           const LocateOptions& options);

// Runs the scan and search LocateTables deferred, on the same file (size bytes); afterwards no
// finding is deferred. Does nothing when none is. Throws nothing: a file that cannot be read whole
// is the finding's problem.
void LocateDeferredTables(const FileHandle& file, std::int64_t size, LocatedTables& located);

// Gives up the deferred scan: the findings stay without a place, with why no scan was made
// ("a scan: not made: <reason>") in what was tried and in their problem.
void RefuseDeferredTables(LocatedTables& located, const std::string& reason);

} // namespace rom
