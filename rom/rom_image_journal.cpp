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

// The CRC-32 of the whole file, each byte of changes counted as its before value, and with each
// counted as its after value. Throws RomError when the file cannot be read.
std::pair<std::uint32_t, std::uint32_t> checksums(const FileHandle& file,
                                                  const std::filesystem::path& path,
                                                  std::span<const JournalChange> changes)
{
    std::vector<std::uint8_t> piece(kPiece);
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    for (std::int64_t at = 0;; at += std::int64_t(kPiece)) {
        errno = 0;
        const std::int64_t n = file.readAt(at, piece.data(), piece.size());
        if (n < 0) {
            throw RomError("cannot read " + DescribePath(path) +
                           " to checksum it: " + SystemReason(errno));
        }
        const std::span<std::uint8_t> read(piece.data(), std::size_t(n));
        auto take = [&](bool later) {
            bool any = false;
            for (const JournalChange& change : changes) {
                if (change.offset >= at && change.offset < at + n) {
                    read[std::size_t(change.offset - at)] = later ? change.after : change.before;
                    any = true;
                }
            }
            return any;
        };
        // Until the first change the two run alike, and one computation serves both.
        const bool alike = before == after;
        take(false);
        before = Crc32(read, before);
        after = !take(true) && alike ? before : Crc32(read, after);
        if (n < std::int64_t(kPiece)) {
            return {before, after};
        }
    }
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
    const auto [lowest, highest] = std::minmax_element(
        changes.begin(), changes.end(),
        [](const JournalChange& a, const JournalChange& b) { return a.offset < b.offset; });
    const std::int64_t offset = lowest->offset;
    std::vector<std::uint8_t> expected;
    try {
        expected = readTableBytes(table, offset, std::size_t(highest->offset - offset + 1));
    } catch (const RomError& error) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        std::string(error.what()) + "; nothing was written");
    }
    std::vector<ByteChange> relative;
    for (const JournalChange& change : changes) {
        relative.push_back({change.offset - offset, change.before, change.after});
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
    return saveTableBytes(table, offset, expected, relative);
}

} // namespace rom
