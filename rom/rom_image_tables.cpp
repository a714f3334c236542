// The ROM object's one save engine, under every write (a machine's entry, the masks, the HM move
// list): the check that the file is still the ROM that was opened and that the bytes still hold
// what was read, each run of changed bytes with one pwrite, one flush, a read-back, and on a
// failure the bytes put back where they can be, with a message that says what the ROM holds now.

#include "rom/offset_text.h"
#include "rom/rom_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace rom {
namespace {

std::string hexByte(std::uint8_t value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

bool readExactly(const FileHandle& file, std::int64_t offset, std::uint8_t* bytes, std::size_t size)
{
    errno = 0;
    return file.readAt(offset, bytes, size) == std::int64_t(size);
}

// Runs of adjacent changes, each written with one pwrite.
std::vector<std::pair<std::size_t, std::size_t>> runsOf(std::span<const ByteChange> changes)
{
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

bool writeRuns(FileHandle& file, std::int64_t offset, std::span<const ByteChange> changes,
               bool after)
{
    for (const auto& [first, count] : runsOf(changes)) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = first; i < first + count; ++i) {
            bytes.push_back(after ? changes[i].after : changes[i].before);
        }
        if (file.writeAt(offset + changes[first].offset, bytes.data(), bytes.size()) !=
            bytes.size()) {
            return false;
        }
    }
    return true;
}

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
    return hexByte(bytes[0]) + " " + hexByte(bytes[1]);
}

unsigned valueOf(std::span<const std::uint8_t> bytes)
{
    return unsigned(bytes[0] | bytes[1] << 8);
}

} // namespace

std::string TableSaveReport::describe() const
{
    if (changes.empty()) {
        return "changed nothing in " + rom.string();
    }
    return "wrote " + std::to_string(changes.size()) +
           (changes.size() == 1 ? " byte of " : " bytes of ") + table + " at " + HexOffset(offset) +
           " in " + rom.string() + ": " + listChanges(offset, changes);
}

std::vector<std::uint8_t> RomImage::readTableBytes(std::string_view table, std::int64_t offset,
                                                   std::size_t size) const
{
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

TableSaveReport RomImage::writeTableBytes(const std::string& name, std::int64_t offset,
                                          std::span<const std::uint8_t> expected,
                                          std::span<const ByteChange> changes,
                                          const std::string& entryLabel)
{
    // An entry of a list (a machine's move) is named with its place, and its old and new values
    // are given as moves in what a failure says. The report adds the place to the name itself.
    const bool entry = !entryLabel.empty() && expected.size() == 2;
    const std::string where = name + " at " + HexOffset(offset);
    const std::string named = entry ? where : name;
    const std::string unchanged = "; nothing was written";
    TableSaveReport report{m_path, name, offset, {changes.begin(), changes.end()}};
    std::sort(report.changes.begin(), report.changes.end(),
              [](const ByteChange& a, const ByteChange& b) { return a.offset < b.offset; });
    for (std::size_t i = 0; i < report.changes.size(); ++i) {
        const ByteChange& change = report.changes[i];
        if (change.offset < 0 || change.offset >= std::int64_t(expected.size()) ||
            (i > 0 && change.offset == report.changes[i - 1].offset) ||
            expected[std::size_t(change.offset)] != change.before) {
            throw SaveError(SaveError::Outcome::Unchanged,
                            "the change at " + HexOffset(offset + change.offset) +
                                " does not fit " + named + " as it was read" + unchanged);
        }
    }
    if (report.changes.empty()) {
        return report;
    }
    if (!m_tm || !m_tm->writable()) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "the ROM is open for reading only: " + m_tmProblem);
    }
    const std::int64_t end = offset + std::int64_t(expected.size());
    // Only where the game's code reads, or the user gave the place: a table of the right shape
    // that data refers to is never written.
    for (const TableFinding& finding : m_located.all) {
        const std::optional<TablePlace>& place = finding.place;
        if (place && !place->writable() && offset < place->end() && place->offset < end) {
            throw SaveError(SaveError::Outcome::Unchanged, place->readOnlyReason() + unchanged);
        }
    }
    // The TM/HM list's entries are written here; the list's checksum then follows the write.
    const bool insideTmTable = offset >= m_tm->offset && end <= m_tm->end();
    for (const TablePlace* place : {&m_names, &*m_tm}) {
        if (place == &*m_tm && insideTmTable) {
            continue;
        }
        if (offset < place->end() && place->usedBegin() < end) {
            throw SaveError(SaveError::Outcome::Unchanged,
                            where + " overlaps " + TableName(place->kind) + unchanged);
        }
    }
    FileHandle file = writableSameRom();
    std::vector<std::uint8_t> now(expected.size());
    if (!readExactly(file, offset, now.data(), now.size())) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "cannot read " + where + " before writing it" + unchanged);
    }
    if (!std::equal(now.begin(), now.end(), expected.begin(), expected.end())) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        named + " in " + DescribePath(m_path) + " changed since it was read" +
                            unchanged + "; open the ROM again to edit it");
    }
    // The journal holds only the bytes that change, though an entry is written whole.
    std::vector<JournalChange> journalled;
    for (const ByteChange& change : report.changes) {
        if (change.before != change.after) {
            journalled.push_back({offset + change.offset, change.before, change.after});
        }
    }
    const int journalEntry = journalBegin(file, named, journalled);

    auto adopt = [&](FileHandle&& written) {
        m_file = std::move(written);
        if (insideTmTable) {
            adoptTmListWrite();
        }
    };
    const std::span<const ByteChange> sorted(report.changes);
    std::vector<std::uint8_t> wanted(expected.begin(), expected.end());
    for (const ByteChange& c : sorted) {
        wanted[std::size_t(c.offset)] = c.after;
    }
    // Which of the changed bytes hold their value before the save, and which their new one.
    auto holding = [&](bool after) {
        if (!readExactly(file, offset, now.data(), now.size())) {
            return false;
        }
        return std::all_of(sorted.begin(), sorted.end(), [&](const ByteChange& c) {
            return now[std::size_t(c.offset)] == (after ? c.after : c.before);
        });
    };
    auto unjournalledFail = [&](const std::string& what) -> SaveError {
        if (holding(false)) {
            adopt(std::move(file));
            return SaveError(SaveError::Outcome::Unchanged,
                             what + "; the ROM is unchanged (" + where + " still holds " +
                                 (entry ? bytePair(expected) : "its bytes") + ")");
        }
        const bool restored =
            writeRuns(file, offset, sorted, false) && file.sync() && holding(false);
        if (restored) {
            adopt(std::move(file));
            return SaveError(
                SaveError::Outcome::Restored,
                what +
                    (entry ? "; " + where + " was put back as it was (" + bytePair(expected) + ")"
                           : "; the bytes written were put back") +
                    ", so the ROM is unchanged");
        }
        std::vector<ByteChange> stray;
        const bool readable = readExactly(file, offset, now.data(), now.size());
        for (const ByteChange& c : sorted) {
            if (!readable || now[std::size_t(c.offset)] != c.before) {
                stray.push_back(
                    {c.offset, c.before, readable ? now[std::size_t(c.offset)] : c.after});
            }
        }
        adopt(std::move(file));
        if (entry) {
            return SaveError(
                SaveError::Outcome::MayBeHalfWritten,
                what + "; the ROM may hold a half-written entry at " + HexOffset(offset) + " (" +
                    entryLabel + "): it held " + bytePair(expected) + " (move " +
                    std::to_string(valueOf(expected)) + ") and was to hold " + bytePair(wanted) +
                    " (move " + std::to_string(valueOf(wanted)) + "); " +
                    (readable ? "it now reads " + bytePair(now) : "it cannot be read back"));
        }
        if (readable && stray.empty()) {
            return SaveError(SaveError::Outcome::MayBeHalfWritten,
                             what + "; " + name +
                                 " may be half-written: the bytes were put back but could not be "
                                 "flushed to disk, so the disk may hold (old -> new): " +
                                 listChanges(offset, sorted));
        }
        return SaveError(SaveError::Outcome::MayBeHalfWritten,
                         what + "; " + name + " may be half-written: of the " +
                             std::to_string(sorted.size()) + " bytes to change, these hold " +
                             (readable ? "other than their old value (old -> now): "
                                       : "unknown values (old -> wanted): ") +
                             listChanges(offset, stray));
    };
    auto fail = [&](const std::string& what) -> SaveError {
        SaveError error = unjournalledFail(what);
        journalFinish(journalEntry,
                      error.outcome() == SaveError::Outcome::MayBeHalfWritten
                          ? JournalState::Uncertain
                          : JournalState::Failed,
                      error.what());
        return error;
    };

    if (!writeRuns(file, offset, sorted, true)) {
        throw fail("cannot write " + where + " of " + m_path.string() + ": " + SystemReason(errno));
    }
    if (!file.sync()) {
        throw fail("cannot flush " + where + " of " + m_path.string() +
                   " to disk: " + SystemReason(errno));
    }
    if (!holding(true)) {
        throw fail("reading " + where + " back after the write did not give " +
                   (entry ? bytePair(wanted) : "the bytes written"));
    }
    adopt(std::move(file));
    journalFinish(journalEntry, JournalState::Done, report.describe());
    return report;
}

} // namespace rom
