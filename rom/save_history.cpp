#include "rom/save_history.h"

#include "rom/crc32.h"
#include "rom/offset_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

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

// The table a save names, without the places an entry's name carries ("the entry of TM26 at
// 0x45A83E and the description pointer of TM26's item"), which the report of a save adds again.
std::string tableOf(const JournalEntry& entry)
{
    std::string table = entry.table;
    for (std::size_t at = table.find(" at 0x"); at != std::string::npos;
         at = table.find(" at 0x", at)) {
        std::size_t end = at + 6;
        while (end < table.size() && std::isxdigit(static_cast<unsigned char>(table[end]))) {
            ++end;
        }
        table.erase(at, end - at);
    }
    return table;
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

bool known(const JournalEntry& entry)
{
    return entry.romBefore && entry.romAfter;
}

// An entry that may have left the ROM as its romAfter says: one done, or one whose end was not
// entered (the ROM then tells how it ended).
bool changedContent(const JournalEntry& entry)
{
    return known(entry) && *entry.romBefore != *entry.romAfter &&
           entry.state != JournalState::Failed;
}

std::string absolutePath(const std::filesystem::path& path)
{
    return std::filesystem::absolute(path).string();
}

struct Chain {
    std::vector<JournalEntry> entries;
    std::vector<int> changedOutside;
};

// The entries of this ROM among those of its base ROM's journal, oldest first: from the ROM's
// content now back, each entry the last one that left the ROM as the next one found it. Where
// none did, another program changed the ROM: the chain goes on from the last entry made to the
// same file.
Chain chainOf(const RomImage& rom, const std::vector<JournalEntry>& all, std::uint32_t now)
{
    std::vector<const JournalEntry*> found;
    std::vector<int> outside;
    std::uint32_t state = now;
    int limit = std::numeric_limits<int>::max();
    std::string file = absolutePath(rom.path());
    auto latest = [&](auto&& fits) -> const JournalEntry* {
        for (auto e = all.rbegin(); e != all.rend(); ++e) {
            if (e->id < limit && known(*e) && fits(*e)) {
                return &*e;
            }
        }
        return nullptr;
    };
    auto take = [&](const JournalEntry& entry) {
        found.push_back(&entry);
        limit = entry.id;
        state = *entry.romBefore;
        file = entry.path;
    };
    // A save cut off part-way left the ROM as no entry did: its checksum is the entry's before
    // once its bytes are counted as they were.
    for (const JournalEntry* entry : UnsettledEntries(all)) {
        if (known(*entry) && *entry->romAfter != now &&
            (*entry->romBefore != now || entry->path == file) &&
            rom.contentChecksum(entry->changes) == *entry->romBefore) {
            take(*entry);
            break;
        }
    }
    for (;;) {
        if (const JournalEntry* entry = latest(
                [&](const JournalEntry& e) { return changedContent(e) && *e.romAfter == state; })) {
            take(*entry);
            // A repair follows from the save it put back, which no entry left as it found it.
            if (entry->kind == JournalKind::Repair) {
                const int repaired = entry->refersTo;
                if (const JournalEntry* save =
                        latest([&](const JournalEntry& e) { return e.id == repaired; })) {
                    take(*save);
                }
            }
            continue;
        }
        const JournalEntry* last =
            latest([&](const JournalEntry& e) { return changedContent(e) && e.path == file; });
        if (last == nullptr) {
            break;
        }
        outside.push_back(last->id);
        state = *last->romAfter;
    }
    Chain chain;
    for (auto e = found.rbegin(); e != found.rend(); ++e) {
        chain.entries.push_back(**e);
    }
    std::reverse(outside.begin(), outside.end());
    chain.changedOutside = std::move(outside);
    // The saves that failed, where the ROM held what they found.
    std::vector<JournalEntry> failed;
    for (const JournalEntry& entry : all) {
        if (!known(entry) || entry.state != JournalState::Failed || chain.entries.empty()) {
            continue;
        }
        const JournalEntry* before = nullptr;
        for (const JournalEntry& e : chain.entries) {
            if (e.id < entry.id) {
                before = &e;
            }
        }
        const std::uint32_t held =
            before != nullptr ? *before->romAfter : *chain.entries.front().romBefore;
        if (*entry.romBefore == held) {
            failed.push_back(entry);
        }
    }
    for (JournalEntry& entry : failed) {
        chain.entries.push_back(std::move(entry));
    }
    std::sort(chain.entries.begin(), chain.entries.end(),
              [](const JournalEntry& a, const JournalEntry& b) { return a.id < b.id; });
    return chain;
}

// Gives the entries of the journal's first format, which lack the ROM's checksums, those of this
// ROM when they are its own: made to its file, and each edit's bytes holding what it left, from
// the last back to the first. False, changing nothing, otherwise.
bool migrate(const RomImage& rom, std::vector<JournalEntry>& all)
{
    std::vector<JournalEntry*> first;
    for (JournalEntry& entry : all) {
        if (!known(entry)) {
            first.push_back(&entry);
        }
    }
    if (first.empty() || first.back()->path != absolutePath(rom.path())) {
        return false;
    }
    for (const JournalEntry* entry : UnsettledEntries(all)) {
        if (!known(*entry)) {
            return false;
        }
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = rom.readTableBytes("the ROM", 0, std::size_t(rom.identity().size));
    } catch (const RomError&) {
        return false;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> checksums(first.size());
    std::uint32_t crc = Crc32(bytes);
    for (std::size_t k = first.size(); k-- > 0;) {
        const JournalEntry& entry = *first[k];
        checksums[k].second = crc;
        if (entry.state == JournalState::Done && !entry.changes.empty()) {
            for (const JournalChange& change : entry.changes) {
                if (change.offset < 0 || std::size_t(change.offset) >= bytes.size() ||
                    bytes[std::size_t(change.offset)] != change.after) {
                    return false;
                }
                bytes[std::size_t(change.offset)] = change.before;
            }
            crc = Crc32(bytes);
        }
        checksums[k].first = crc;
    }
    for (std::size_t k = 0; k < first.size(); ++k) {
        first[k]->romBefore = checksums[k].first;
        first[k]->romAfter = checksums[k].second;
    }
    return true;
}

// The save of this ROM that was cut off part-way and not put back, the latest first. With
// settle, one whose bytes all hold their old or all their new values is entered as failed or
// done, and the search goes on.
std::optional<InterruptedSave> findInterrupted(const RomImage& rom, bool settle)
{
    const std::vector<JournalEntry> all = rom.journal().entries();
    const std::vector<const JournalEntry*> unsettled = UnsettledEntries(all);
    if (unsettled.empty()) {
        return std::nullopt;
    }
    const std::string file = absolutePath(rom.path());
    std::optional<std::uint32_t> now;
    for (auto it = unsettled.rbegin(); it != unsettled.rend(); ++it) {
        const JournalEntry& entry = **it;
        std::vector<std::uint8_t> held;
        try {
            held = bytesNow(rom, entry);
        } catch (const RomError&) {
            // Bytes outside this file: another ROM's save.
            continue;
        }
        bool allBefore = true;
        bool allAfter = true;
        for (std::size_t i = 0; i < held.size(); ++i) {
            allBefore = allBefore && held[i] == entry.changes[i].before;
            allAfter = allAfter && held[i] == entry.changes[i].after;
        }
        if (known(entry)) {
            if (!now) {
                now = rom.contentChecksum();
            }
            const bool ours = allAfter ? *now == *entry.romAfter
                                       : rom.contentChecksum(entry.changes) == *entry.romBefore;
            if (!ours) {
                continue;
            }
        }
        if (allBefore || allAfter) {
            // A copy of the same ROM that the save did not touch holds the old bytes too: only
            // the file the save was made to is settled by them.
            if (settle && entry.path == file) {
                rom.journal().finish(entry.id, allAfter ? JournalState::Done : JournalState::Failed,
                                     (allAfter ? "found whole on the next open of "
                                               : "found unwritten on the next open of ") +
                                         file);
            }
            if (!known(entry)) {
                return std::nullopt;
            }
            continue;
        }
        return InterruptedSave{entry, held};
    }
    return std::nullopt;
}

} // namespace

JournalHistory ReadHistory(const RomImage& rom)
{
    const SaveJournal& journal = rom.journal();
    std::vector<JournalEntry> all = journal.entries();
    const std::uint32_t now = rom.contentChecksum();
    Chain chain = chainOf(rom, all, now);
    if (chain.entries.empty() && chain.changedOutside.empty() && migrate(rom, all)) {
        journal.rewrite(all);
        chain = chainOf(rom, all, now);
    }
    return ReplayJournal(std::move(chain.entries), std::move(chain.changedOutside));
}

std::optional<std::string> ChangedOutside(const RomImage& rom, const JournalHistory& history)
{
    if (history.changedOutside.empty()) {
        return std::nullopt;
    }
    const JournalEntry& last = *history.entry(history.changedOutside.back());
    const bool since = std::none_of(history.entries.begin(), history.entries.end(), [&](auto& e) {
        return e.id > last.id && e.state == JournalState::Done;
    });
    if (!since) {
        return DescribePath(rom.path()) + " was changed outside Quillane after " +
               DescribeEntry(last) + "; the history before that is kept, but cannot be undone";
    }
    // Which of the bytes the last edit kept wrote hold something else now.
    std::string changed;
    if (!history.kept.empty()) {
        for (const JournalEntry* save : history.savesOf(history.kept.back())) {
            const std::vector<std::uint8_t> now = bytesNow(rom, *save);
            for (std::size_t i = 0; i < now.size(); ++i) {
                if (now[i] != save->changes[i].after) {
                    changed += (changed.empty() ? "" : ", ") + HexOffset(save->changes[i].offset) +
                               " holds " + hexByte(now[i]) + " where the save wrote " +
                               hexByte(save->changes[i].after);
                }
            }
        }
    }
    if (changed.empty()) {
        char checksums[96];
        std::snprintf(checksums, sizeof checksums, "its CRC-32 is %08X where it was %08X",
                      unsigned(rom.contentChecksum()), unsigned(last.romAfter.value_or(0)));
        changed = std::string("elsewhere than the bytes the journal holds (") + checksums + ")";
    }
    return DescribePath(rom.path()) + " was changed outside Quillane since " + DescribeEntry(last) +
           ": " + changed +
           "; its history up to then is kept, but undo starts afresh from the ROM as it is now";
}

std::string DescribeEntry(const JournalEntry& entry)
{
    std::string text = std::string(JournalKindName(entry.kind)) + " " + std::to_string(entry.id);
    if (entry.kind != JournalKind::Save) {
        text += " of " + std::to_string(entry.refersTo);
    }
    return text + " (" + entry.time + ", " + entry.table + ")";
}

std::string DescribeKind(const JournalEntry& entry)
{
    std::string kind(JournalKindName(entry.kind));
    return entry.kind == JournalKind::Save ? kind : kind + " of " + std::to_string(entry.refersTo);
}

std::string DescribeState(const JournalHistory& history, const JournalEntry& entry)
{
    if (history.unsettled == entry.id) {
        return "interrupted";
    }
    std::string state(JournalStateName(entry.state));
    auto among = [&](const std::vector<int>& edits) {
        return std::find(edits.begin(), edits.end(), entry.edit()) != edits.end();
    };
    // A save done whose edit is no longer applied, nor kept from before an outside change, was
    // undone since.
    if (entry.kind == JournalKind::Save && entry.state == JournalState::Done &&
        !among(history.applied) && !among(history.kept)) {
        state += ", undone";
    }
    return state;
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
    if (history.applied.empty() && !history.changedOutside.empty()) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "cannot undo: " + *ChangedOutside(rom, history) + "; nothing was written");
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
    if (history.undone.empty() && !history.changedOutside.empty()) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "nothing to redo: " + *ChangedOutside(rom, history));
    }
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
    // A machine's entry saved with its item's description pointer names both places.
    const bool named = entry.table.find(" at 0x") != std::string::npos;
    const bool one = (named && entry.changes.size() <= 2) || entry.changes.size() == 1;
    const std::string what =
        named ? (one ? entry.table : "the bytes of " + entry.table)
              : (one ? "the byte of " : "the bytes of ") + entry.table + " at " + HexOffset(offset);
    return "the last save to this ROM was interrupted: " + what + (one ? " holds" : " hold") +
           " neither value (" + (one ? "it held " : "they held ") + hexBytes(before) +
           (one ? ", was to hold " : ", were to hold ") + hexBytes(after) +
           (one ? ", and holds " : ", and hold ") + hexBytes(now) + ")";
}

std::optional<InterruptedSave> FindInterruptedSave(const RomImage& rom)
{
    return findInterrupted(rom, false);
}

std::optional<InterruptedSave> CheckInterruptedSave(RomImage& rom)
{
    return findInterrupted(rom, true);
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
    if (!history.changedOutside.empty()) {
        throw RomError("the ROM was changed outside Quillane after " +
                       DescribeEntry(*history.entry(history.changedOutside.front())) +
                       ", so what it held before its first journalled save is not known");
    }
    // Each edit's saves, last first: an edit of the journal's earlier writing holds several (a
    // machine's entry, then its item's description pointer).
    std::vector<const JournalEntry*> saves;
    for (const int edit : history.applied) {
        for (const JournalEntry* save : history.savesOf(edit)) {
            saves.push_back(save);
        }
    }
    for (auto it = saves.rbegin(); it != saves.rend(); ++it) {
        const JournalEntry& entry = **it;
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
