#pragma once

// Undo and redo over the journal of saves, the history it holds, and the repair of a save that
// was cut off. Each undo and redo is a save like any other: the file is checked to be the ROM,
// the bytes to hold what the entry wrote (or, for redo, what it found), and the report says
// what was put back; it is entered in the journal too.

#include "rom/rom_image.h"
#include "rom/save_journal.h"

#include <optional>
#include <string>
#include <vector>

namespace rom {

// The entries of this ROM in the journal of its base ROM, replayed: found from the ROM's whole
// content back through the checksums each entry recorded, so that two hacks of one base ROM
// each have their own. Entries of the journal's first format are given their checksums the
// first time their own ROM is read so. Throws RomError when the journal or the ROM cannot be
// read.
JournalHistory ReadHistory(const RomImage& rom);

// When another program changed the ROM since its last journalled save: "<path> was changed
// outside Quillane since save 3 (...): 0x45A83E holds 12 where the save wrote 3A; its history up
// to then is kept, but undo starts afresh from the ROM as it is now".
std::optional<std::string> ChangedOutside(const RomImage& rom, const JournalHistory& history);

// "save 3 (2026-12-26T00:45:00Z, the TM table)".
std::string DescribeEntry(const JournalEntry& entry);
// "save", "undo of 3", "redo of 3", "repair of 4".
std::string DescribeKind(const JournalEntry& entry);
// What became of the entry: "done", "done, undone" (a save whose edit was undone since),
// "failed", "uncertain", "interrupted" (cut off and not put back).
std::string DescribeState(const JournalHistory& history, const JournalEntry& entry);

// What one undo or redo wrote: for each save of the edit, the save and what was written.
struct HistoryStep {
    JournalKind kind = JournalKind::Undo;
    std::vector<JournalEntry> saves;
    std::vector<TableSaveReport> reports;
    // "undid save 3 (...): wrote 2 bytes of the TM table at ...", a line for each save.
    std::string describe() const;
};

// Takes back the last edit not undone (every save of it, last first). Throws SaveError (nothing
// written) when there is none, a save was cut off and not repaired, or the ROM's bytes no longer
// hold what the save wrote (the message names each byte and what it holds).
HistoryStep UndoLastSave(RomImage& rom);
// Makes the last undone edit again, with the same checks against the bytes it found.
HistoryStep RedoLastUndo(RomImage& rom);

struct InterruptedSave {
    JournalEntry entry;
    // Each byte of the entry as the ROM holds it now.
    std::vector<std::uint8_t> now;
    // "the last save to this ROM was interrupted: the entry of TM26 at 0x45A83E holds neither
    // value (it held 59 00, was to hold 02 01, and holds 02 00)".
    std::string describe() const;
};

// The save to this ROM that was cut off part-way, its bytes holding neither their old nor their
// new values, as the journal and the ROM tell it now; changes nothing. Throws RomError when the
// journal cannot be read.
std::optional<InterruptedSave> FindInterruptedSave(const RomImage& rom);
// Looks at the saves to this ROM that were not seen to end. One whose bytes all hold their new
// values was made, one whose bytes all hold their old values was not: each is entered so. One
// whose bytes hold neither is returned, to be put back. Throws RomError when the journal or the
// bytes cannot be read.
std::optional<InterruptedSave> CheckInterruptedSave(RomImage& rom);
// Puts back every byte of the interrupted save that does not hold its old value. Throws
// SaveError.
TableSaveReport RepairInterruptedSave(RomImage& rom, const InterruptedSave& interrupted);

// The ROM's bytes (all of them, as read now) as they were before the first save in the
// journal: every save not undone taken back, last first. Throws RomError when a save's bytes no
// longer hold what it wrote, or a save was cut off.
std::vector<std::uint8_t> BytesBeforeJournal(const JournalHistory& history,
                                             std::vector<std::uint8_t> bytes);

} // namespace rom
