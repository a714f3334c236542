#include "rom/save_history.h"

#include "rom/offset_text.h"

#include <algorithm>
#include <cstdio>

namespace rom {
namespace {

std::string hexByte(std::uint8_t value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", unsigned(value));
    return text;
}

std::string hexBytes(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += (text.empty() ? "" : " ") + hexByte(b);
    }
    return text;
}

// Each changed byte as the file holds it now.
std::vector<std::uint8_t> bytesNow(const RomImage& rom, const JournalEntry& entry)
{
    std::vector<std::uint8_t> now;
    for (const JournalChange& change : entry.changes) {
        now.push_back(rom.readTableBytes(entry.table, change.offset, 1).front());
    }
    return now;
}

// The table a save names, without the place an entry's name carries ("the entry of TM26 at
// 0x45A83E"), which the report of a save adds again.
std::string tableOf(const JournalEntry& entry)
{
    const std::size_t at = entry.table.rfind(" at 0x");
    return at == std::string::npos ? entry.table : entry.table.substr(0, at);
}

std::string absolute(const RomImage& rom)
{
    return std::filesystem::absolute(rom.path()).string();
}

// The changes that take entry back (undo) or make it again (redo), once each byte holds what
// that step expects; throws SaveError naming the bytes that do not.
std::vector<JournalChange> stepChanges(const RomImage& rom, const JournalEntry& entry, bool undo)
{
    std::vector<std::uint8_t> now;
    try {
        now = bytesNow(rom, entry);
    } catch (const RomError& error) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        std::string(error.what()) + "; nothing was written");
    }
    std::string changed;
    std::vector<JournalChange> changes;
    for (std::size_t i = 0; i < entry.changes.size(); ++i) {
        const JournalChange& c = entry.changes[i];
        const std::uint8_t expected = undo ? c.after : c.before;
        if (now[i] != expected) {
            changed += (changed.empty() ? "" : ", ") + HexOffset(c.offset) + " holds " +
                       hexByte(now[i]) + " where the save " + (undo ? "wrote " : "found ") +
                       hexByte(expected);
        }
        changes.push_back(undo ? JournalChange{c.offset, c.after, c.before} : c);
    }
    if (!changed.empty()) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        std::string("cannot ") + (undo ? "undo " : "redo ") + DescribeEntry(entry) +
                            ": its bytes in " + DescribePath(rom.path()) +
                            " were changed since, by another program or by hand: " + changed +
                            "; nothing was written");
    }
    return changes;
}

// Takes back (undo) or makes again (redo) every save of an edit, each checked before any is
// written.
HistoryStep step(RomImage& rom, const JournalHistory& history, int edit, JournalKind kind)
{
    const bool undo = kind == JournalKind::Undo;
    std::vector<const JournalEntry*> saves = history.savesOf(edit);
    if (undo) {
        std::reverse(saves.begin(), saves.end());
    }
    std::vector<std::vector<JournalChange>> changes;
    for (const JournalEntry* save : saves) {
        changes.push_back(stepChanges(rom, *save, undo));
    }
    HistoryStep done{kind, {}, {}};
    const SaveGroup group(rom);
    for (std::size_t i = 0; i < saves.size(); ++i) {
        done.reports.push_back(rom.saveJournalChanges(kind, edit, tableOf(*saves[i]), changes[i]));
        done.saves.push_back(*saves[i]);
    }
    return done;
}

} // namespace

JournalHistory ReadHistory(const RomImage& rom)
{
    return ReplayJournal(rom.journal().entries());
}

std::string DescribeEntry(const JournalEntry& entry)
{
    std::string text = std::string(JournalKindName(entry.kind)) + " " + std::to_string(entry.id);
    if (entry.kind != JournalKind::Save) {
        text += " of " + std::to_string(entry.refersTo);
    }
    return text + " (" + entry.time + ", " + entry.table + ")";
}

std::string HistoryStep::describe() const
{
    std::string text;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        text += (i == 0 ? "" : "\n") +
                std::string(kind == JournalKind::Undo ? "undid " : "redid ") +
                DescribeEntry(saves[i]) + ": " + reports[i].describe();
    }
    return text;
}

HistoryStep UndoLastSave(RomImage& rom)
{
    const JournalHistory history = ReadHistory(rom);
    if (history.unsettled) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "the last save to " + DescribePath(rom.path()) +
                            " was interrupted and not yet put back (quillane-tm repair, or open it "
                            "in the editor); nothing was written");
    }
    if (history.applied.empty()) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "nothing to undo: the journal of saves holds no save of " +
                            DescribePath(rom.path()) + " that was not undone");
    }
    return step(rom, history, history.applied.back(), JournalKind::Undo);
}

HistoryStep RedoLastUndo(RomImage& rom)
{
    const JournalHistory history = ReadHistory(rom);
    if (history.undone.empty()) {
        throw SaveError(SaveError::Outcome::Unchanged, "nothing to redo: no save of " +
                                                           DescribePath(rom.path()) +
                                                           " was undone since the last save");
    }
    return step(rom, history, history.undone.back(), JournalKind::Redo);
}

std::string InterruptedSave::describe() const
{
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    for (const JournalChange& change : entry.changes) {
        before.push_back(change.before);
        after.push_back(change.after);
    }
    // An entry's save names its place ("the entry of TM26 at 0x45A83E"); a table's save does not.
    const std::int64_t offset = entry.changes.empty() ? 0 : entry.changes.front().offset;
    const bool named = entry.table.find(" at 0x") != std::string::npos;
    const bool one = named || entry.changes.size() == 1;
    const std::string what =
        named ? entry.table
              : (one ? "the byte of " : "the bytes of ") + entry.table + " at " + HexOffset(offset);
    return "the last save to this ROM was interrupted: " + what + (one ? " holds" : " hold") +
           " neither value (" + (one ? "it held " : "they held ") + hexBytes(before) +
           (one ? ", was to hold " : ", were to hold ") + hexBytes(after) +
           (one ? ", and holds " : ", and hold ") + hexBytes(now) + ")";
}

std::optional<InterruptedSave> CheckInterruptedSave(RomImage& rom)
{
    const JournalHistory history = ReadHistory(rom);
    if (!history.unsettled) {
        return std::nullopt;
    }
    const JournalEntry& entry = *history.entry(*history.unsettled);
    const std::vector<std::uint8_t> now = bytesNow(rom, entry);
    bool allBefore = true;
    bool allAfter = true;
    for (std::size_t i = 0; i < now.size(); ++i) {
        allBefore = allBefore && now[i] == entry.changes[i].before;
        allAfter = allAfter && now[i] == entry.changes[i].after;
    }
    // A copy of the same ROM that the save did not touch holds the old bytes too: only the file
    // the save was made to is settled by them.
    if ((allBefore || allAfter) && entry.path != absolute(rom)) {
        return std::nullopt;
    }
    if (allAfter) {
        rom.journal().finish(entry.id, JournalState::Done,
                             "found whole on the next open of " + absolute(rom));
        return std::nullopt;
    }
    if (allBefore) {
        rom.journal().finish(entry.id, JournalState::Failed,
                             "found unwritten on the next open of " + absolute(rom));
        return std::nullopt;
    }
    return InterruptedSave{entry, now};
}

TableSaveReport RepairInterruptedSave(RomImage& rom, const InterruptedSave& interrupted)
{
    std::vector<JournalChange> changes;
    for (std::size_t i = 0; i < interrupted.now.size(); ++i) {
        const JournalChange& c = interrupted.entry.changes[i];
        if (interrupted.now[i] != c.before) {
            changes.push_back({c.offset, interrupted.now[i], c.before});
        }
    }
    return rom.saveJournalChanges(JournalKind::Repair, interrupted.entry.id,
                                  tableOf(interrupted.entry), changes);
}

std::vector<std::uint8_t> BytesBeforeJournal(const JournalHistory& history,
                                             std::vector<std::uint8_t> bytes)
{
    if (history.unsettled) {
        throw RomError("the last save was interrupted and not yet put back");
    }
    for (auto id = history.applied.rbegin(); id != history.applied.rend(); ++id) {
        const JournalEntry& entry = *history.entry(*id);
        for (const JournalChange& change : entry.changes) {
            if (change.offset < 0 || std::size_t(change.offset) >= bytes.size() ||
                bytes[std::size_t(change.offset)] != change.after) {
                throw RomError("the bytes of " + DescribeEntry(entry) +
                               " no longer hold what it wrote, at " + HexOffset(change.offset));
            }
            bytes[std::size_t(change.offset)] = change.before;
        }
    }
    return bytes;
}

} // namespace rom
