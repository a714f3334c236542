// The ROM object's side of the journal of saves: each save is entered before the ROM is written
// and its end after, and undo, redo and repairs write through the same save path.

#include "rom/crc32.h"
#include "rom/offset_text.h"
#include "rom/rom_image.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace rom {
namespace {

// The cartridge header, which names the ROM in the journal's key.
constexpr std::size_t kHeaderBytes = 0xC0;

// The whole file is checksummed in pieces of this size, so that a save holds no copy of it.
constexpr std::size_t kPiece = 1 << 20;

// Changed bytes that lie in no table found are written as one part while this close together.
constexpr std::int64_t kNearby = 256;

// The CRC-32 of the whole file, each byte of changes (at distinct offsets, as a save's are)
// counted as its before value, and with each counted as its after value. Throws RomError when
// the file cannot be read.
std::pair<std::uint32_t, std::uint32_t> checksums(const FileHandle& file,
                                                  const std::filesystem::path& path,
                                                  std::span<const JournalChange> changes)
{
    std::vector<std::uint8_t> piece(kPiece);
    std::uint32_t before = 0;
    std::uint64_t size = 0;
    for (std::int64_t at = 0;; at += std::int64_t(kPiece)) {
        errno = 0;
        const std::int64_t n = file.readAt(at, piece.data(), piece.size());
        if (n < 0) {
            throw RomError("cannot read " + DescribePath(path) +
                           " to checksum it: " + SystemReason(errno));
        }
        for (const JournalChange& change : changes) {
            if (change.offset >= at && change.offset < at + n) {
                piece[std::size_t(change.offset - at)] = change.before;
            }
        }
        before = Crc32(std::span(piece.data(), std::size_t(n)), before);
        size += std::uint64_t(n);
        if (n < std::int64_t(kPiece)) {
            break;
        }
    }
    // The after values' checksum from the before values', without a second pass over the file.
    std::uint32_t after = before;
    for (const JournalChange& change : changes) {
        if (change.offset >= 0 && std::uint64_t(change.offset) < size) {
            after = Crc32WithChange(after, size, std::uint64_t(change.offset),
                                    std::uint8_t(change.before ^ change.after));
        }
    }
    return {before, after};
}

} // namespace

SaveGroup::SaveGroup(RomImage& rom) : m_rom(rom), m_outermost(rom.m_journalGroup == 0)
{
    if (m_outermost) {
        m_rom.m_journalGroup = -1;
    }
}

SaveGroup::~SaveGroup()
{
    if (m_outermost) {
        m_rom.m_journalGroup = 0;
    }
}

void RomImage::openJournal(const OpenOptions& options)
{
    const std::filesystem::path folder =
        options.journalFolder.empty() ? SaveJournal::DefaultFolder() : options.journalFolder;
    if (folder.empty()) {
        return;
    }
    std::vector<std::uint8_t> header(
        std::min<std::size_t>(kHeaderBytes, std::size_t(m_identity.size)));
    if (m_file.readAt(0, header.data(), header.size()) != std::int64_t(header.size())) {
        throw RomError("cannot read the cartridge header of " + DescribePath(m_path));
    }
    m_journal =
        SaveJournal::For(folder, m_identity.gameCode, m_identity.revision, m_identity.size, header);
}

const SaveJournal& RomImage::journal() const
{
    if (!m_journal) {
        throw RomError("no journal of saves can be kept: neither XDG_STATE_HOME nor HOME names a "
                       "folder");
    }
    return *m_journal;
}

std::uint32_t RomImage::contentChecksum(std::span<const JournalChange> taken) const
{
    return checksums(m_file, m_path, taken).first;
}

int RomImage::journalBegin(const FileHandle& file, const std::string& table,
                           std::span<const JournalChange> changes)
{
    if (changes.empty()) {
        return 0;
    }
    if (!m_journal) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "no journal of saves can be kept: neither XDG_STATE_HOME nor HOME names "
                        "a folder; nothing was written");
    }
    try {
        const auto [before, after] = checksums(file, m_path, changes);
        const int id =
            m_journal->begin(m_journalKind, m_journalRefersTo, m_journalGroup, table,
                             std::filesystem::absolute(m_path).string(), changes, before, after);
        if (m_journalGroup < 0) {
            m_journalGroup = id;
        }
        return id;
    } catch (const RomError& error) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        std::string(error.what()) + "; nothing was written to the ROM");
    }
}

void RomImage::journalFinish(int entry, JournalState state, const std::string& report)
{
    // A save that was made stays made when its end cannot be entered: the next open reads from
    // the ROM's bytes how it ended.
    if (entry != 0) {
        m_journal->finish(entry, state, report);
    }
}

TableSaveReport RomImage::saveJournalChanges(JournalKind kind, int refersTo, std::string_view table,
                                             std::span<const JournalChange> changes)
{
    if (changes.empty()) {
        return {m_path, std::string(table), 0, {}};
    }
    std::vector<JournalChange> sorted(changes.begin(), changes.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const JournalChange& a, const JournalChange& b) { return a.offset < b.offset; });
    // The bytes of one table are one part; a save of several tables (a machine's entry with its
    // item's description pointer) is a part for each, so that no part spans the bytes between.
    auto tableAt = [this](std::int64_t offset) -> const TablePlace* {
        if (m_tm && offset >= m_tm->offset && offset < m_tm->end()) {
            return &*m_tm;
        }
        for (const TableFinding& finding : m_located.all) {
            if (finding.place && offset >= finding.place->offset && offset < finding.place->end()) {
                return &*finding.place;
            }
        }
        return nullptr;
    };
    struct Run {
        const TablePlace* place;
        std::int64_t offset;
        std::vector<std::uint8_t> expected;
        std::vector<ByteChange> changes;
    };
    std::vector<Run> runs;
    for (const JournalChange& change : sorted) {
        const TablePlace* place = tableAt(change.offset);
        // Bytes of no table found are one part while they lie close together.
        if (runs.empty() || runs.back().place != place ||
            (place == nullptr &&
             change.offset - runs.back().changes.back().offset - runs.back().offset > kNearby)) {
            runs.push_back({place, change.offset, {}, {}});
        }
        runs.back().changes.push_back(
            {change.offset - runs.back().offset, change.before, change.after});
    }
    std::vector<SavePart> parts;
    for (Run& run : runs) {
        try {
            run.expected =
                readTableBytes(table, run.offset, std::size_t(run.changes.back().offset + 1));
        } catch (const RomError& error) {
            throw SaveError(SaveError::Outcome::Unchanged,
                            std::string(error.what()) + "; nothing was written");
        }
        // A part is named by its table where a step writes several.
        const std::string name = runs.size() > 1 && run.place != nullptr
                                     ? TableName(run.place->kind)
                                     : std::string(table);
        parts.push_back({name, run.offset, run.expected, run.changes, {}});
    }
    struct Reset {
        RomImage& rom;
        ~Reset()
        {
            rom.m_journalKind = JournalKind::Save;
            rom.m_journalRefersTo = 0;
        }
    } reset{*this};
    m_journalKind = kind;
    m_journalRefersTo = refersTo;
    // One report for the whole step, its changes counted from the lowest byte.
    auto whole = [&](std::span<const TableSaveReport> reports) {
        TableSaveReport all{m_path, std::string(table), runs.front().offset, {}};
        for (std::size_t k = 0; k < reports.size(); ++k) {
            for (const ByteChange& change : reports[k].changes) {
                all.changes.push_back(
                    {change.offset + runs[k].offset - all.offset, change.before, change.after});
            }
        }
        return all;
    };
    return whole(writeParts(parts, std::string(table), [&](std::span<const TableSaveReport> r) {
        return whole(r).describe();
    }));
}

} // namespace rom
