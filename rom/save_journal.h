#pragma once

// The journal of saves: one file per base ROM (game code, revision, size and the cartridge
// header's bytes) in the user's state folder, to which every save appends an entry, written and
// synced before the ROM is written: when, which table, and only the bytes it changes, each with
// its offset and its values before and after, and the CRC-32 of the whole ROM before the save
// and as the save leaves it; then how the save ended and the report shown. The checksums chain a
// ROM's entries, so that the hacks of one base ROM each have a history of their own (see
// rom/save_history.h). It is what undo and redo work over, and what tells, on the next open, a
// save that was cut off.

#include "rom/rom_error.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rom {

struct JournalChange {
    std::int64_t offset = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;

    bool operator==(const JournalChange&) const = default;
};

enum class JournalKind {
    Save,
    // The entry `refersTo` taken back, or made again.
    Undo,
    Redo,
    // An interrupted save (`refersTo`) put back.
    Repair,
};

enum class JournalState {
    // Written before the ROM; nothing said after it: the save was cut off, or is under way.
    Begun,
    Done,
    // The save failed and the ROM holds what it held before.
    Failed,
    // The save failed part-way and its bytes could not be put back.
    Uncertain,
};

struct JournalEntry {
    int id = 0;
    JournalKind kind = JournalKind::Save;
    // The entry that begins the group this one belongs to (the saves of one edit, undone and
    // redone together); 0 for an entry of its own.
    int group = 0;
    // The edit an undo, redo or repair refers to: the group (or lone entry) it takes back.
    int refersTo = 0;
    // UTC, "2026-12-26T00:45:00Z".
    std::string time;
    std::string table;
    std::string path;
    std::vector<JournalChange> changes;
    JournalState state = JournalState::Begun;
    // The report shown for a save that was done; why, for one that failed.
    std::string report;
    // The CRC-32 of the whole ROM before the save and with every change made; absent in the
    // entries of the journal's first format, which knew a ROM by its header alone.
    std::optional<std::uint32_t> romBefore;
    std::optional<std::uint32_t> romAfter;

    // The edit this entry belongs to.
    int edit() const { return group != 0 ? group : id; }
};

// "save", "undo", "redo", "repair"; "begun", "done", "failed", "uncertain".
std::string_view JournalKindName(JournalKind kind);
std::string_view JournalStateName(JournalState state);

class SaveJournal {
public:
    // $XDG_STATE_HOME/quillane-pro/journal, or ~/.local/state/quillane-pro/journal; empty when
    // neither can be formed.
    static std::filesystem::path DefaultFolder();
    // The journal of the ROM with this identity; header holds the cartridge header's bytes.
    static SaveJournal For(const std::filesystem::path& folder, const std::string& gameCode,
                           int revision, std::int64_t size, std::span<const std::uint8_t> header);

    const std::filesystem::path& file() const { return m_file; }

    // Every entry, with the state its last record gives. A journal that does not exist yet has
    // none; a record cut off by a crash while it was written is left out (the ROM was not written
    // after it). Throws RomError when the file is there but cannot be read.
    std::vector<JournalEntry> entries() const;

    // Appends the entry as begun (its id the next free one, its time now), flushed and synced
    // before returning its id. Throws RomError, having changed nothing, when it cannot.
    int begin(JournalKind kind, int refersTo, int group, const std::string& table,
              const std::string& path, std::span<const JournalChange> changes,
              std::uint32_t romBefore, std::uint32_t romAfter) const;
    // Appends how entry id ended. Returns false when it could not be written (the entry then
    // stays begun, and the next open tells from the ROM's bytes how the save ended).
    bool finish(int id, JournalState state, const std::string& report) const;

    // Writes entries as the whole journal, in the current format, to a new file that then takes
    // the journal's place: how entries of the first format get their checksums. Throws RomError,
    // the journal as it was, when it cannot.
    void rewrite(const std::vector<JournalEntry>& entries) const;

private:
    // The file as one of this object's appends left it: device, inode, size and modification
    // time, the last in nanoseconds.
    using FileState = std::array<std::int64_t, 4>;

    explicit SaveJournal(std::filesystem::path file) : m_file(std::move(file)) {}
    // Appends one line with one write, then syncs the file (and the folder for a new file).
    // Remembers the file's state after it when the file was in state expected before it.
    void append(const std::string& line, std::optional<FileState> expected) const;

    std::filesystem::path m_file;
    // While the file is as this object's last append left it, the next entry's id is known
    // without reading the whole journal again, which a run of many saves would do at each.
    mutable std::optional<FileState> m_left;
    mutable int m_nextId = 1;
};

// The undo and redo stacks that the entries leave, as edits (JournalEntry::edit), oldest first:
// every edit saved, less those undone; the edits undone since the last save, the one to redo
// first last.
struct JournalHistory {
    std::vector<JournalEntry> entries;
    std::vector<int> applied;
    std::vector<int> undone;
    // The last entry left begun or uncertain, when no repair or later record settled it.
    std::optional<int> unsettled;
    // The entries after which the ROM was changed by another program (it did not hold what the
    // entry left when the next one began, or does not now), oldest first.
    std::vector<int> changedOutside;
    // The edits made before such a change: kept in the history, no longer undone or redone.
    std::vector<int> kept;

    const JournalEntry* entry(int id) const;
    // The saves of an edit that were done, in the order they were made.
    std::vector<const JournalEntry*> savesOf(int edit) const;
};

// The stacks the entries leave, each entry of changedOutside ending what can be undone and
// redone before it.
JournalHistory ReplayJournal(std::vector<JournalEntry> entries,
                             std::vector<int> changedOutside = {});

// The entries begun or left uncertain that no repair put right.
std::vector<const JournalEntry*> UnsettledEntries(const std::vector<JournalEntry>& entries);

} // namespace rom
