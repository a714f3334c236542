#pragma once

// The opened ROM: the one object every read and write of a ROM goes through, for the editor and
// quillane-tm alike. It holds one file descriptor, the identity taken at open (game code,
// revision, size and a checksum of each table it read) and the verified places of the tables
// with where each came from. A table is read with one read. A save re-checks that the file is
// still that ROM, writes the entry's two bytes with one pwrite, flushes them, reads them back and
// says exactly what changed; on a failure it says whether the ROM is unchanged, was put back, or
// may hold a half-written entry.

#include "rom/byte_change.h"
#include "rom/file_access.h"
#include "rom/move_table.h"
#include "rom/profile.h"
#include "rom/rom_error.h"
#include "rom/save_journal.h"
#include "rom/table_locator.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

// rom/code_locator.h; not included here, since the facts' names clash with Qt's keywords.
enum class FactTable : std::uint8_t;
struct CodeFindings;

struct RomIdentity {
    std::string gameCode;
    int revision = 0;
    std::int64_t size = 0;
    // CRC-32 of each table's bytes as read at open (or after our own last save).
    std::uint32_t namesChecksum = 0;
    std::uint32_t tmChecksum = 0;
};

// What a save of table bytes changed.
struct TableSaveReport {
    std::filesystem::path rom;
    std::string table;
    std::int64_t offset = 0;
    std::vector<ByteChange> changes;

    // "wrote 2 bytes of the compatibility table at 0x252BC8 in /x/demo.gba: 0x252C92 00 -> 80,
    // 0x252C9A 00 -> 80"; "changed nothing in ..." without changes.
    std::string describe() const;
};

// What giving a machine another move changed: its entry of the TM/HM list and, for an HM of a
// game that keeps an HM move list, that list's entry.
struct MachineSaveReport {
    std::filesystem::path rom;
    // 0..49 for TM01..TM50, 50..57 for HM01..HM08 (after the last TM where a game has more).
    int machine = 0;
    bool hm = false;
    std::int64_t offset = 0;
    std::uint16_t before = 0;
    std::uint16_t after = 0;
    // An HM: what the HM move list's save changed, or why the list was not changed.
    std::optional<TableSaveReport> hmMoveList;
    std::string hmMoveListProblem;
    // The machine's item: what pointing its description at the new move's changed (nothing when
    // it pointed there already), or why it was left as it was (itemTextLeft, with itemTextKept
    // when the caller asked for that).
    std::optional<TableSaveReport> itemText;
    std::string itemTextLeft;
    bool itemTextKept = false;
    // With itemText: where the new text lies, and where the old one stays (nothing is freed or
    // overwritten), which was a text of the item's own, not the old move's description, when
    // oldItemTextOwn.
    std::int64_t itemTextAt = 0;
    std::int64_t oldItemTextAt = 0;
    bool oldItemTextOwn = false;

    // "wrote 3A 00 at 0x45A814 in /x/demo.gba (it held 2E 00)", and for an HM what became of the
    // HM move list: "; wrote 1 byte of the HM move list at ..." or "; the HM move list was not
    // changed: ...", then what became of the item's description: "; wrote 4 bytes of ...", or
    // "; its item text was left: ...".
    std::string describe() const;
    // The same without what became of the item's description.
    std::string describeEntry() const;
};

// A ROM whose move names are in no format the program knows (a hack base that keeps its moves as
// structures and its learnsets per species, say): it is not opened, and what() names the game by
// its header and says what was found and what was not. located() holds every table's finding, for
// info and locate to show; nothing is ever written.
class FormatNotKnownError : public RomError {
public:
    FormatNotKnownError(const std::string& what, std::string title, LocatedTables located)
        : RomError(what), m_title(std::move(title)),
          m_located(std::make_shared<const LocatedTables>(std::move(located)))
    {
    }
    // The cartridge header's title, "POKEMON EMER".
    const std::string& title() const { return m_title; }
    const LocatedTables& located() const { return *m_located; }

private:
    std::string m_title;
    // Shared: an exception is copied as it is thrown.
    std::shared_ptr<const LocatedTables> m_located;
};

struct MachineSaveOptions {
    // Leave the machine's item pointing at the description it has.
    bool keepItemText = false;
};

// A save that did not happen, or not wholly; what() says why and what the ROM holds now.
class SaveError : public RomError {
public:
    enum class Outcome {
        // Nothing was written.
        Unchanged,
        // A write failed part-way and the entry was put back as it was.
        Restored,
        // The entry may hold neither its old nor its new value; what() gives both.
        MayBeHalfWritten,
    };
    SaveError(Outcome outcome, const std::string& reason) : RomError(reason), m_outcome(outcome) {}
    Outcome outcome() const { return m_outcome; }

private:
    Outcome m_outcome;
};

struct OpenOptions {
    // The shipped profiles: Data/ beside the program.
    std::filesystem::path dataFolder;
    // The user's own profile folder, searched before dataFolder; empty for none.
    std::filesystem::path userFolder = {};
    // A profile the user named: used whatever the folders hold, its places winning over the
    // game's pointers.
    std::filesystem::path profile = {};
    // Keep the journal of saves (rom/save_journal.h) in this folder; empty for the user's state
    // folder. Every save is journalled: one that cannot be is not made.
    std::filesystem::path journalFolder = {};
};

class RomImage;
struct ItemTextChange;

// The saves made while one lives are one edit in the journal of saves, undone and redone together
// (the steps that undo an edit of several entries, as journals written before a machine's set was
// one entry hold it). One inside another adds nothing.
class SaveGroup {
public:
    explicit SaveGroup(RomImage& rom);
    SaveGroup(const SaveGroup&) = delete;
    SaveGroup& operator=(const SaveGroup&) = delete;
    ~SaveGroup();

private:
    RomImage& m_rom;
    bool m_outermost = false;
};

class RomImage {
public:
    // Opens the ROM (for writing when the file allows it, for reading otherwise), identifies it
    // from its header, and finds and verifies its tables (rom/table_locator.h). Throws RomError
    // when the file cannot be read, has no usable header, or its move names cannot be found and
    // verified. A TM table that cannot be found and verified leaves the ROM open for reading only,
    // with the reason in tmProblem().
    static RomImage Open(const std::filesystem::path& rom, const OpenOptions& options);

    RomImage(RomImage&&) = default;
    RomImage& operator=(RomImage&&) = default;

    const std::filesystem::path& path() const { return m_path; }
    const RomIdentity& identity() const { return m_identity; }
    // The profile the places came from, and everything it said.
    const std::filesystem::path& profile() const { return m_profile.file; }
    const ProfileValues& profileValues() const { return m_profile; }

    // How each table was found, with the checks it passed. The battle moves may wait for their
    // scan (LocatedTables::hasDeferred) until locateDeferredTables.
    const LocatedTables& located() const { return m_located; }
    // Completes the findings the open left for when they are first needed: the battle moves,
    // when no profile gives them and the other tables came without a scan. The scan reads the
    // descriptor opened at open, once the file is shown to be still the ROM that was opened
    // (otherwise they stay not found, with the reason); it is made once, later calls do nothing.
    // It is a call of its own, not made inside located() with a mutable member, because it
    // reads the whole file: a const view stays cheap, and each caller that shows the battle
    // moves (the All TMs window, the reports of how the tables were found) asks for the scan by
    // name, while the plain open, list and set never pay for it.
    void locateDeferredTables();
    // Checks, as a save does, that the file at the ROM's path is still the ROM that was opened
    // (its size, game code, revision and the bytes of the move-name and TM tables), so that what
    // is read after the open is not another file's data shown as this ROM's. Returns why it is
    // not ("<path> is no longer the ROM that was opened: ..."), empty when it is. A copy with
    // the same identity put in its place, as a program that saves by renaming leaves, is the
    // file read from then on, as it is the one a save writes.
    std::string recheckIdentity();
    // The game, language and revision; nullopt for a code that is none of the five games.
    const std::optional<GameIdentity>& game() const { return m_located.game; }
    // The character table names are read with.
    Charset charset() const
    {
        return m_located.game ? m_located.game->charset() : Charset::Western;
    }

    const TablePlace& moveNames() const { return m_names; }
    const std::optional<TablePlace>& tmTable() const { return m_tm; }
    // Why there is no TM table; empty when there is one.
    const std::string& tmProblem() const { return m_tmProblem; }
    // Why nothing can be saved to this ROM: the file could not be opened for writing at the open
    // (no permission, a read-only mount, an immutable file), or its TM table, which identifies
    // the ROM before each save, was not found and verified. Empty when it can be saved to.
    std::string readOnlyReason() const;

    // The names of moves 1, 2, ... in list order, with one read of the table.
    std::vector<std::string> moveNameList() const;
    // The names at a caller's own geometry (the editor's working fields), handed to each in record
    // order. Throws RomError, before handing any, when a record's offset leaves the signed 32-bit
    // range or a record lies outside the file.
    void readMoveNames(const NameTablePlace& place,
                       const std::function<void(std::string name)>& each) const;

    // The machines: TM01..TM50 and HM01..HM08 alike, one entry each of the TM/HM list, as many as
    // the list found has; 0 without one.
    int machineCount() const;
    // The game's TMs and HMs as its code counts them (TM01..TM100 in a hack base with 100).
    MachineSet machineSet() const { return m_located.counts().machineSet(); }
    // The machine's move, read afresh; throws RomError without a TM table or for a bad machine.
    std::uint16_t machineMove(int machine) const;
    // The machine whose entry's first byte lies at offset; nullopt when no entry does.
    std::optional<int> machineAt(std::int64_t offset) const;
    // Makes the machine teach move (0 for none on a TM; an HM must teach a move), through the one
    // save engine, and returns what changed. An HM of a game that keeps an HM move list has that
    // list's entry changed with it, where the list is found (searched for now, if the open left
    // it). Throws SaveError; for an HM whose list could not be brought in line, after the entry
    // was saved, the message says so. The machine's item is pointed at the new move's
    // description in the same save (one entry in the journal), unless options keep its text or
    // the item table and move descriptions are not found where the game's code reads them; then
    // the report says why it was left.
    MachineSaveReport setMachineMove(int machine, std::uint16_t move,
                                     MachineSaveOptions options = {});

    // A located table's bytes (record 0 on), read with one read and checked again with its rules'
    // checks; nullopt with the reason in problem when it has no place or fails now.
    std::optional<std::vector<std::uint8_t>> readTable(TableKind kind, std::string& problem) const;
    // Where the game's code reads these tables: its routines where the facts place them for this
    // version, read with a few small reads; the file read whole, once, only for the tables none
    // of those routines names (rom/code_locator.h). Throws nothing.
    CodeFindings findThroughCode(std::span<const FactTable> tables) const;
    // Bytes of the file, read with one read; throws
    // RomError naming the table when it lies outside the file or cannot be read.
    std::vector<std::uint8_t> readTableBytes(std::string_view table, std::int64_t offset,
                                             std::size_t size) const;
    // The one save engine, under every write: writes changes (offsets from the table's first
    // byte) after checking that the file is still this ROM and that the table still holds
    // expected: each run of adjacent changed bytes with one pwrite, one flush, and a read-back.
    // Throws SaveError saying whether the ROM is unchanged, was put back, or which bytes may hold
    // neither value.
    TableSaveReport saveTableBytes(std::string_view table, std::int64_t offset,
                                   std::span<const std::uint8_t> expected,
                                   std::span<const ByteChange> changes);

    // The journal every save of this ROM is entered in. Throws RomError when no folder for it
    // can be formed (neither XDG_STATE_HOME nor HOME names one).
    const SaveJournal& journal() const;
    // Writes changes (offsets in the file; each byte must hold its `before`) as saveTableBytes
    // writes, entered in the journal as kind of entry refersTo: how undo, redo and the repair of
    // an interrupted save write. Throws SaveError.
    TableSaveReport saveJournalChanges(JournalKind kind, int refersTo, std::string_view table,
                                       std::span<const JournalChange> changes);
    // The CRC-32 of the whole file as it is read now (the ROM's content, which the journal
    // chains a ROM's entries by), each byte of taken counted as its `before` value. Throws
    // RomError when the file cannot be read.
    std::uint32_t contentChecksum(std::span<const JournalChange> taken = {}) const;

private:
    friend class SaveGroup;
    RomImage() = default;

    void openJournal(const OpenOptions& options);
    // Enters a save of changes in the journal before anything is written; returns its id, 0 for
    // a save that changes nothing. Throws SaveError (nothing written) when it cannot.
    // file is the handle the save writes through, already shown to be this ROM.
    int journalBegin(const FileHandle& file, const std::string& table,
                     std::span<const JournalChange> changes);
    void journalFinish(int entry, JournalState state, const std::string& report);

    std::vector<std::uint8_t> readPlace(const FileHandle& file, const TablePlace& place) const;
    std::uint32_t checksumOf(const FileHandle& file, const TablePlace& place) const;
    // How the open file differs from the ROM that was opened (its size, game code, revision and
    // the bytes of the move-name and TM tables); empty when it does not.
    std::vector<std::string> differencesFrom(const FileHandle& file) const;
    // "<path> is no longer the ROM that was opened: <difference> and <difference>".
    std::string notTheRomOpened(const std::vector<std::string>& differences) const;
    // The handle a save writes through, once the file is shown to be the ROM that was opened.
    FileHandle writableSameRom();
    // One place a save writes: changes (offsets from offset) to bytes that must hold expected.
    // A 2-byte entry with a label is named with its place, and a failure gives its old and new
    // values as moves; a report adds the place to the name itself.
    struct SavePart {
        std::string name;
        std::int64_t offset = 0;
        std::span<const std::uint8_t> expected;
        std::span<const ByteChange> changes;
        std::string entryLabel;

        bool entry() const { return !entryLabel.empty() && expected.size() == 2; }
        // "the entry of TM26 at 0x45A83E"; a table's name alone.
        std::string named() const;
    };
    // The one save engine (saveTableBytes) for one place.
    TableSaveReport writeTableBytes(const std::string& name, std::int64_t offset,
                                    std::span<const std::uint8_t> expected,
                                    std::span<const ByteChange> changes,
                                    const std::string& entryLabel);
    // The one save engine for the places of one save (a machine's entry, an HM's HM move list
    // entry and the item's description pointer): every place checked before anything is
    // written, one journal entry named journalName for all their bytes, then each run written,
    // one flush and a read-back of all. A failure puts back every place written, so the save is
    // made whole or not at all. Returns a report for each part, in order.
    // describe gives the report the journal keeps for a save that was made, from the parts'
    // reports; without it, each part that changed says what it wrote.
    std::vector<TableSaveReport>
    writeParts(std::span<const SavePart> parts, const std::string& journalName,
               const std::function<std::string(std::span<const TableSaveReport>)>& describe = {});
    // After a write into the TM/HM list: its checksum, and the HM entries the HM move list's
    // check compares with, follow the bytes written.
    void adoptTmListWrite();

    std::filesystem::path m_path;
    FileHandle m_file;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    RomIdentity m_identity;
    ProfileValues m_profile;
    LocatedTables m_located;
    TablePlace m_names;
    std::optional<TablePlace> m_tm;
    std::string m_tmProblem;
    std::optional<SaveJournal> m_journal;
    // What the next save is entered as (saveJournalChanges sets it for its one save).
    JournalKind m_journalKind = JournalKind::Save;
    int m_journalRefersTo = 0;
    // 0 outside a SaveGroup; -1 in one before its first entry; then that entry's id.
    int m_journalGroup = 0;
    // Why the file opened for reading only; empty when it opened for writing too.
    std::string m_notWritable;
};

} // namespace rom
