// The ROM object's one save engine, under every write (a machine's entry, the masks, the HM move
// list, an item's description pointer): the check that the file is still the ROM that was opened
// and that the bytes of every place a save writes still hold what was read, one journal entry for
// the save, each run of changed bytes with one pwrite, one flush, a read-back, and on a failure
// the bytes put back where they can be, with a message that says what the ROM holds now.

#include "rom/offset_text.h"
#include "rom/rom_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace rom {
namespace {

std::string hexByte(std::uint8_t value)
{
    // A byte prints as exactly two digits, so with the terminating null three of the four
    // characters are used.
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// True only when the full count was read. errno tells a failing caller why: readTableBytes takes
// zero to mean that the file ended early.
bool readExactly(const FileHandle& file, std::int64_t offset, std::uint8_t* bytes, std::size_t size)
{
    // A read that merely stops at the end of the file sets no errno, so an older value would
    // otherwise be reported as its reason.
    errno = 0;
    return file.readAt(offset, bytes, size) == std::int64_t(size);
}

// Runs of adjacent changes, each written with one pwrite.
std::vector<std::pair<std::size_t, std::size_t>> runsOf(std::span<const ByteChange> changes)
{
    // Each pair is the index of a run's first change and the run's length: changes at offsets 4, 5
    // and 9 give {0, 2} and {2, 1}. Only neighbours in the span are compared, so the changes must
    // come in offset order.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (!runs.empty() && changes[i].offset == changes[i - 1].offset + 1) {
            ++runs.back().second;
        } else {
            runs.push_back({i, 1});
        }
    }
    return runs;
}

// Writes the new values, or the old ones to put a part back. Change offsets count from the part's
// start at offset. It stops at the first run that fails, so false means that earlier runs may
// already be in the file and the caller has to read back what it holds.
bool writeRuns(FileHandle& file, std::int64_t offset, std::span<const ByteChange> changes,
               bool after)
{
    for (const auto& [first, count] : runsOf(changes)) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = first; i < first + count; ++i) {
            bytes.push_back(after ? changes[i].after : changes[i].before);
        }
        // A write that takes only some of the run's bytes is a failure too.
        if (file.writeAt(offset + changes[first].offset, bytes.data(), bytes.size()) !=
            bytes.size()) {
            return false;
        }
    }
    return true;
}

// Keeps a message short: ten changes are given as the first eight followed by " and 2 more".
std::string listChanges(std::int64_t offset, std::span<const ByteChange> changes)
{
    constexpr std::size_t kShown = 8;
    std::string text;
    for (std::size_t i = 0; i < changes.size() && i < kShown; ++i) {
        text += (i == 0 ? "" : ", ") + HexOffset(offset + changes[i].offset) + " " +
                hexByte(changes[i].before) + " -> " + hexByte(changes[i].after);
    }
    if (changes.size() > kShown) {
        text += " and " + std::to_string(changes.size() - kShown) + " more";
    }
    return text;
}

// "3A 00"
std::string bytePair(std::span<const std::uint8_t> bytes)
{
    // Both bytes are read without a check, so this and valueOf are only for parts at least two
    // bytes long, as a machine's entry is.
    return hexByte(bytes[0]) + " " + hexByte(bytes[1]);
}

// The low byte comes first: 3A 00 is 58, and 01 02 is 513.
unsigned valueOf(std::span<const std::uint8_t> bytes)
{
    return unsigned(bytes[0] | bytes[1] << 8);
}

} // namespace

// The count is of the changes handed in, including those whose old and new values are equal, so a
// machine's entry is reported as 2 bytes even where only one differs.
std::string TableSaveReport::describe() const
{
    if (changes.empty()) {
        return "changed nothing in " + rom.string();
    }
    return "wrote " + std::to_string(changes.size()) +
           (changes.size() == 1 ? " byte of " : " bytes of ") + table + " at " + HexOffset(offset) +
           " in " + rom.string() + ": " + listChanges(offset, changes);
}

// Gives the whole range or throws RomError, never a part of it. The bounds are those of the file's
// size when the ROM was opened.
std::vector<std::uint8_t> RomImage::readTableBytes(std::string_view table, std::int64_t offset,
                                                   std::size_t size) const
{
    // The end is exclusive, so a table that finishes exactly at the file's last byte is accepted.
    const std::int64_t end = offset + std::int64_t(size);
    if (offset < 0 || end > m_identity.size) {
        throw RomError(std::string(table) + " at " + HexOffset(offset) + ".." + HexOffset(end) +
                       " lies outside " + m_path.string() + " (" + std::to_string(m_identity.size) +
                       " bytes)");
    }
    std::vector<std::uint8_t> bytes(size);
    if (!readExactly(m_file, offset, bytes.data(), bytes.size())) {
        throw RomError("cannot read " + std::string(table) + " at " + HexOffset(offset) + " of " +
                       m_path.string() + ": " +
                       (errno != 0 ? SystemReason(errno) : "the file is shorter"));
    }
    return bytes;
}

TableSaveReport RomImage::saveTableBytes(std::string_view table, std::int64_t offset,
                                         std::span<const std::uint8_t> expected,
                                         std::span<const ByteChange> changes)
{
    return writeTableBytes(std::string(table), offset, expected, changes, {});
}

// An entry's name is given with its place, in the journal's name for the save as well as in
// refusals.
std::string RomImage::SavePart::named() const
{
    return entry() ? name + " at " + HexOffset(offset) : name;
}

TableSaveReport RomImage::writeTableBytes(const std::string& name, std::int64_t offset,
                                          std::span<const std::uint8_t> expected,
                                          std::span<const ByteChange> changes,
                                          const std::string& entryLabel)
{
    const SavePart part{name, offset, expected, changes, entryLabel};
    // writeParts returns a report for each part even when nothing changes, so front() is there to
    // take.
    return writeParts({&part, 1}, part.named()).front();
}

// Refusals all come before the first write: the changes are fitted to the bytes read, the places
// checked, the file compared, and the save entered in the journal. Then the parts are written,
// flushed and read back. The reports match parts index for index, those without changes included,
// and callers rely on that to pair them. A failure is thrown as SaveError, whose outcome says
// whether the ROM is unchanged, restored or perhaps half-written.
std::vector<TableSaveReport>
RomImage::writeParts(std::span<const SavePart> parts, const std::string& journalName,
                     const std::function<std::string(std::span<const TableSaveReport>)>& describe)
{
    const std::string unchanged = "; nothing was written";
    // A part as it is written: its changes in offset order and the bytes it is to hold.
    struct Planned {
        const SavePart* part;
        // An entry of a list (a machine's move) is named with its place, and its old and new
        // values are given as moves in what a failure says.
        bool entry;
        std::string where;
        // A view of the part's report, so reports must not grow or be reordered once the planning
        // has begun.
        std::span<const ByteChange> sorted;
        std::vector<std::uint8_t> wanted;
        // A buffer that each later read of the part overwrites: the comparison before the write,
        // the read-back and the wording of a failure.
        std::vector<std::uint8_t> now;
        bool insideTmTable;
    };
    std::vector<TableSaveReport> reports;
    for (const SavePart& part : parts) {
        TableSaveReport report{
            m_path, part.name, part.offset, {part.changes.begin(), part.changes.end()}};
        // Sorting the report's own copy leaves the caller's changes alone, puts duplicates side by
        // side for the check below and gives runsOf the order it needs.
        std::sort(report.changes.begin(), report.changes.end(),
                  [](const ByteChange& a, const ByteChange& b) { return a.offset < b.offset; });
        for (std::size_t i = 0; i < report.changes.size(); ++i) {
            const ByteChange& change = report.changes[i];
            // The range is tested first, because the last test indexes expected with the offset.
            // With 3A 00 read, a change at offset 1 that claims an old value of 05 is refused, as
            // is a second change at the same offset.
            if (change.offset < 0 || change.offset >= std::int64_t(part.expected.size()) ||
                (i > 0 && change.offset == report.changes[i - 1].offset) ||
                part.expected[std::size_t(change.offset)] != change.before) {
                throw SaveError(SaveError::Outcome::Unchanged,
                                "the change at " + HexOffset(part.offset + change.offset) +
                                    " does not fit " + part.named() + " as it was read" +
                                    unchanged);
            }
        }
        reports.push_back(std::move(report));
    }
    std::vector<Planned> planned;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const SavePart& part = parts[k];
        // A part with no changes keeps its empty report but is neither checked against the tables
        // nor read nor written.
        if (reports[k].changes.empty()) {
            continue;
        }
        const bool entry = part.entry();
        Planned p{&part,
                  entry,
                  part.name + " at " + HexOffset(part.offset),
                  reports[k].changes,
                  {part.expected.begin(), part.expected.end()},
                  std::vector<std::uint8_t>(part.expected.size()),
                  false};
        for (const ByteChange& c : p.sorted) {
            p.wanted[std::size_t(c.offset)] = c.after;
        }
        planned.push_back(std::move(p));
    }
    // Returning here, before the test for writing, lets a save that changes nothing succeed even
    // on a ROM open for reading only.
    if (planned.empty()) {
        return reports;
    }
    // This holds for a save of whatever table, not only of the TM/HM list; the overlap checks
    // below also dereference m_tm.
    if (!m_tm || !m_tm->writable()) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "the ROM is open for reading only: " + m_tmProblem);
    }
    for (Planned& p : planned) {
        const std::int64_t offset = p.part->offset;
        const std::int64_t end = offset + std::int64_t(p.part->expected.size());
        // Only where the game's code reads, or the user gave the place: a table of the right
        // shape that data refers to is never written.
        for (const TableFinding& finding : m_located.all) {
            const std::optional<TablePlace>& place = finding.place;
            // Both ranges exclude their end, so a part that starts exactly where a read-only table
            // stops does not overlap it.
            if (place && !place->writable() && offset < place->end() && place->offset < end) {
                throw SaveError(SaveError::Outcome::Unchanged, place->readOnlyReason() + unchanged);
            }
        }
        // The TM/HM list's entries are written here; the list's checksum then follows the write.
        p.insideTmTable = offset >= m_tm->offset && end <= m_tm->end();
        // A part wholly within the TM/HM list is exempt from the list's own check; one that only
        // straddles its edge is refused.
        for (const TablePlace* place : {&m_names, &*m_tm}) {
            if (place == &*m_tm && p.insideTmTable) {
                continue;
            }
            if (offset < place->end() && place->usedBegin() < end) {
                throw SaveError(SaveError::Outcome::Unchanged,
                                p.where + " overlaps " + TableName(place->kind) + unchanged);
            }
        }
    }
    // The comparison, the writes and the read-back all use this one handle. m_file stays as it was
    // until adopt, so a refusal before then leaves the ROM object reading as before.
    FileHandle file = writableSameRom();
    for (Planned& p : planned) {
        if (!readExactly(file, p.part->offset, p.now.data(), p.now.size())) {
            throw SaveError(SaveError::Outcome::Unchanged,
                            "cannot read " + p.where + " before writing it" + unchanged);
        }
        // The part's whole range is compared, not just the bytes to change, and every part is
        // compared before one is written, so a mismatch in the last leaves the first untouched.
        if (!std::equal(p.now.begin(), p.now.end(), p.part->expected.begin(),
                        p.part->expected.end())) {
            throw SaveError(SaveError::Outcome::Unchanged,
                            p.part->named() + " in " + DescribePath(m_path) +
                                " changed since it was read" + unchanged +
                                "; open the ROM again to edit it");
        }
    }
    // The journal holds only the bytes that change, though an entry is written whole; all the
    // parts are one entry, undone and redone together.
    std::vector<JournalChange> journalled;
    // Setting a machine to the move it already teaches gives two changes with equal values: the
    // bytes are still written, but this list is empty, journalBegin returns 0 and journalFinish
    // then enters nothing.
    for (const Planned& p : planned) {
        for (const ByteChange& change : p.sorted) {
            if (change.before != change.after) {
                journalled.push_back({p.part->offset + change.offset, change.before, change.after});
            }
        }
    }
    // Must stay ahead of the first write: when the save cannot be entered this throws with the
    // outcome Unchanged, so no changed byte reaches the ROM without an entry.
    const int journalEntry = journalBegin(file, journalName, journalled);

    auto adopt = [&](FileHandle&& written) {
        // The handle is moved from, so whatever still has to read through file must be done before
        // adopt is called.
        m_file = std::move(written);
        if (std::any_of(planned.begin(), planned.end(),
                        [](const Planned& p) { return p.insideTmTable; })) {
            adoptTmListWrite();
        }
    };
    // Whether the changed bytes of a part hold their value before the save, or their new one.
    auto holding = [&](Planned& p, bool after) {
        // A part that cannot be read counts as holding neither value, which makes a success fail
        // its read-back and a restoration fail its proof.
        if (!readExactly(file, p.part->offset, p.now.data(), p.now.size())) {
            return false;
        }
        return std::all_of(p.sorted.begin(), p.sorted.end(), [&](const ByteChange& c) {
            return p.now[std::size_t(c.offset)] == (after ? c.after : c.before);
        });
    };
    // What a part that may be half-written holds, in words.
    auto strayOf = [&](Planned& p) -> std::string {
        const std::int64_t offset = p.part->offset;
        std::vector<ByteChange> stray;
        const bool readable = readExactly(file, offset, p.now.data(), p.now.size());
        for (const ByteChange& c : p.sorted) {
            // When the part cannot be read back, every change is listed with its wanted value;
            // otherwise only the bytes that differ from their old value are, with what they hold
            // now.
            if (!readable || p.now[std::size_t(c.offset)] != c.before) {
                stray.push_back(
                    {c.offset, c.before, readable ? p.now[std::size_t(c.offset)] : c.after});
            }
        }
        if (p.entry) {
            return "the ROM may hold a half-written entry at " + HexOffset(offset) + " (" +
                   p.part->entryLabel + "): it held " + bytePair(p.part->expected) + " (move " +
                   std::to_string(valueOf(p.part->expected)) + ") and was to hold " +
                   bytePair(p.wanted) + " (move " + std::to_string(valueOf(p.wanted)) + "); " +
                   (readable ? "it now reads " + bytePair(p.now) : "it cannot be read back");
        }
        if (readable && stray.empty()) {
            return p.part->name +
                   " may be half-written: the bytes were put back but could not be flushed to "
                   "disk, so the disk may hold (old -> new): " +
                   listChanges(offset, p.sorted);
        }
        return p.part->name + " may be half-written: of the " + std::to_string(p.sorted.size()) +
               " bytes to change, these hold " +
               (readable ? "other than their old value (old -> now): "
                         : "unknown values (old -> wanted): ") +
               listChanges(offset, stray);
    };
    // The parts whose writes were tried (the first `tried`) are put back where they can be.
    auto unjournalledFail = [&](const std::string& what, std::size_t tried) -> SaveError {
        const std::span<Planned> touched(planned.data(), tried);
        auto joined = [&](auto phrase, const char* between) {
            std::string text;
            for (Planned& p : touched) {
                text += (text.empty() ? "" : between) + phrase(p);
            }
            return text;
        };
        // Asked before anything is put back: if the failed write left no trace, there is nothing
        // to restore and the file is not written again.
        if (std::all_of(touched.begin(), touched.end(),
                        [&](Planned& p) { return holding(p, false); })) {
            adopt(std::move(file));
            const auto holds = [](const Planned& p) {
                return p.where + " still holds " +
                       (p.entry ? bytePair(p.part->expected) : std::string("its bytes"));
            };
            return SaveError(SaveError::Outcome::Unchanged,
                             what + "; the ROM is unchanged (" + joined(holds, ", ") + ")");
        }
        bool restored = true;
        for (Planned& p : touched) {
            restored = restored && writeRuns(file, p.part->offset, p.sorted, false);
        }
        // Restored is claimed only when the old bytes were written, flushed and then read back
        // from each part tried.
        restored = restored && file.sync() &&
                   std::all_of(touched.begin(), touched.end(),
                               [&](Planned& p) { return holding(p, false); });
        if (restored) {
            adopt(std::move(file));
            const auto putBack = [&](const Planned& p) {
                if (p.entry) {
                    return p.where + " was put back as it was (" + bytePair(p.part->expected) + ")";
                }
                return tried == 1 ? std::string("the bytes written were put back")
                                  : "the bytes written to " + p.where + " were put back";
            };
            return SaveError(SaveError::Outcome::Restored,
                             what + "; " + joined(putBack, " and ") + ", so the ROM is unchanged");
        }
        // Built before adopt, since strayOf reads through file, which adopt moves away.
        const std::string held = joined(strayOf, "; ");
        adopt(std::move(file));
        return SaveError(SaveError::Outcome::MayBeHalfWritten, what + "; " + held);
    };
    auto fail = [&](const std::string& what, std::size_t tried) -> SaveError {
        // The ROM is put right first, so the journal entry ends with what the file really holds:
        // Uncertain if it may be half-written, Failed if it is unchanged or restored.
        SaveError error = unjournalledFail(what, tried);
        journalFinish(journalEntry,
                      error.outcome() == SaveError::Outcome::MayBeHalfWritten
                          ? JournalState::Uncertain
                          : JournalState::Failed,
                      error.what());
        return error;
    };

    for (std::size_t k = 0; k < planned.size(); ++k) {
        Planned& p = planned[k];
        if (!writeRuns(file, p.part->offset, p.sorted, true)) {
            // The reason is put into words before fail runs, because the reads in there reset
            // errno. The count includes the failing part, which may be partly written: if the
            // second of three fails, two are examined and the third was never touched.
            throw fail("cannot write " + p.where + " of " + m_path.string() + ": " +
                           SystemReason(errno),
                       k + 1);
        }
    }
    // One flush covers all the parts, so a failure here puts every one of them in doubt.
    if (!file.sync()) {
        std::string wheres;
        for (const Planned& p : planned) {
            wheres += (wheres.empty() ? "" : " and ") + p.where;
        }
        throw fail("cannot flush " + wheres + " of " + m_path.string() +
                       " to disk: " + SystemReason(errno),
                   planned.size());
    }
    for (Planned& p : planned) {
        if (!holding(p, true)) {
            throw fail("reading " + p.where + " back after the write did not give " +
                           (p.entry ? bytePair(p.wanted) : "the bytes written"),
                       planned.size());
        }
    }
    adopt(std::move(file));
    std::string done;
    if (describe) {
        done = describe(reports);
    } else {
        // Without a describe from the caller, the journal's text joins the reports of the parts
        // that had changes.
        for (std::size_t k = 0; k < parts.size(); ++k) {
            if (!reports[k].changes.empty()) {
                done += (done.empty() ? "" : "; ") + reports[k].describe();
            }
        }
    }
    journalFinish(journalEntry, JournalState::Done, done);
    return reports;
}

} // namespace rom
