/*
 * Opens a ROM file, fixes its identity from its header and the checksums of its move-name and TM
 * tables, and answers later reads from the table places found at open. Open fills the shared state
 * in order: file handle, device and inode, header identity, table places, checksums. Before a save
 * or a deferred scan, differencesFrom compares a file with that identity, so offsets found in one
 * ROM are not applied to another. A write to the TM list has to be followed by adoptTmListWrite,
 * or the next comparison takes the program's own change for a foreign one.
 */
#include "rom/rom_image.h"

#include "rom/cartridge_header.h"
#include "rom/game_text.h"
#include "rom/move_names.h"
#include "rom/numeric_text.h"
#include "rom/offset_text.h"
#include "rom/tm_list.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <span>

namespace rom {
namespace {

// Above this a caller's record geometry is read record by record rather than in one piece.
constexpr std::int64_t kOneReadLimit = 16 * 1024 * 1024;

// end is the first offset after the range, so 4 bytes at 16 read as 16..20, followed by the same
// pair in hexadecimal.
std::string byteRange(std::int64_t begin, std::int64_t end)
{
    return std::to_string(begin) + ".." + std::to_string(end) + " (" + HexOffset(begin) + ".." +
           HexOffset(end) + ")";
}

// The common reflected CRC-32, taken a byte at a time through a lookup table. Empty input gives 0,
// since the start value and the final inversion cancel out; the ASCII text 123456789 gives
// 0xCBF43926.
std::uint32_t crc32(const std::vector<std::uint8_t>& bytes)
{
    // Built once, at the first call, and shared by later ones.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                // One step per bit: the low bit, about to be shifted out, decides whether the
                // polynomial is folded in.
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// Errors after which an open for reading may still succeed. A missing file is not among them, so
// Open does not try again for it. EISDIR is, because a directory refuses only the open for
// writing; the second open then lets RequireRegularFile judge it.
bool canOnlyRead(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == EISDIR ||
           error == ETXTBSY;
}

// Reads exactly size bytes at offset; false when the file is shorter or a read fails.
bool readExactly(const FileHandle& file, std::int64_t offset, std::uint8_t* bytes, std::size_t size)
{
    // Cleared first so that callers can tell the two failures apart: errno still 0 after a false
    // result means the file ended early, anything else is the system's reason.
    errno = 0;
    return file.readAt(offset, bytes, size) == std::int64_t(size);
}

} // namespace

RomImage RomImage::Open(const std::filesystem::path& rom, const OpenOptions& options)
{
    RomImage image;
    image.m_path = rom;
    image.m_file = FileHandle::Open(rom, FileHandle::Mode::ReadWrite);
    // The reason has to be taken from the first handle before the second open replaces it. It also
    // serves as the mark of a read-only open, which readOnlyReason looks at first.
    if (!image.m_file.isOpen() && canOnlyRead(image.m_file.error())) {
        image.m_notWritable =
            "the file cannot be opened for writing: " + SystemReason(image.m_file.error());
        image.m_file = FileHandle::Open(rom, FileHandle::Mode::Read);
    }
    RequireRegularFile(image.m_file, rom);
    struct stat info {};
    image.m_file.status(info);
    // Device and inode name the file itself rather than its path, which is how a later check
    // notices that another file now lies at the same path.
    image.m_device = info.st_dev;
    image.m_inode = info.st_ino;
    image.m_identity.size = info.st_size;
    image.m_identity.gameCode = ReadGameCodeOf(image.m_file, rom);
    image.m_identity.revision = ReadRevisionOf(image.m_file, rom);
    image.openJournal(options);

    LocateOptions locate;
    locate.profileFolders = {options.userFolder, options.dataFolder};
    locate.profile = options.profile;
    image.m_located = LocateTables(image.m_file, rom, image.m_identity.size,
                                   image.m_identity.gameCode, image.m_identity.revision, locate);
    image.m_profile = image.m_located.profileValues;
    image.m_profile.file = image.m_located.profile;

    const LocatedTables& located = image.m_located;
    // Move names are the one table a ROM cannot be opened without. A known game without them ends
    // in FormatNotKnownError, which carries the findings along for display; any other code ends in
    // the plain RomError further down.
    if (!located.moveNames().place && located.game) {
        // One of the five games, by its header, in a format of its own: said, never written.
        const std::string title = ReadTitleOf(image.m_file);
        std::string found;
        for (const TableFinding& finding : located.all) {
            if (finding.place) {
                found += (found.empty() ? "" : ", ") + TableName(finding.kind) + " at " +
                         HexOffset(finding.place->offset);
            }
        }
        throw FormatNotKnownError(
            rom.string() + ": game code " + image.m_identity.gameCode + " \"" + title + "\" (" +
                located.game->describe() +
                ") keeps its tables in a format the program does not know: its move names are "
                "not in 13-byte records where the game's code or a profile says, so it is opened "
                "for nothing and nothing is written; " +
                (found.empty() ? "none of the tables the program knows was found"
                               : "found: " + found) +
                "; " + located.moveNames().problem(),
            title, located);
    }
    if (!located.moveNames().place) {
        std::string reason = located.moveNames().problem();
        if (!located.game) {
            // A code none of the five games has: only a profile can say where its tables are.
            for (const std::string& note : located.profileNotes) {
                // Each note goes in front of what is there already, so notes A and B before a
                // reason R read "B; A; R".
                reason = note + "; " + reason;
            }
        }
        throw RomError(reason);
    }
    image.m_names = *located.moveNames().place;
    // The baseline for differencesFrom. It is computed over the same place and by the same
    // function as the later comparison, so equal bytes give equal sums.
    image.m_identity.namesChecksum = image.checksumOf(image.m_file, image.m_names);
    // Not a failure of the open: m_tm stays empty, later comparisons leave the TM checksum out,
    // and readOnlyReason refuses saves with this problem as the reason.
    if (!located.tmList().place) {
        image.m_tmProblem = located.tmList().problem();
        return image;
    }
    image.m_tm = *located.tmList().place;
    image.m_identity.tmChecksum = image.checksumOf(image.m_file, *image.m_tm);
    if (!image.m_tm->writable()) {
        // Shown, and open for reading only.
        image.m_tmProblem = image.m_tm->readOnlyReason();
    }
    return image;
}

// Reads from usedBegin() to the end of the place, whereas readTable starts at the place's offset,
// so the checksums cover only the bytes from usedBegin() on. The file is a parameter because the
// same place is also read from a candidate file that has not been adopted as m_file.
std::vector<std::uint8_t> RomImage::readPlace(const FileHandle& file, const TablePlace& place) const
{
    std::vector<std::uint8_t> bytes(std::size_t(place.end() - place.usedBegin()));
    if (!readExactly(file, place.usedBegin(), bytes.data(), bytes.size())) {
        throw RomError("cannot read " + TableName(place.kind) + " at " +
                       byteRange(place.usedBegin(), place.end()) + " of " + m_path.string() + ": " +
                       (errno != 0 ? SystemReason(errno) : "the file is shorter"));
    }
    return bytes;
}

std::uint32_t RomImage::checksumOf(const FileHandle& file, const TablePlace& place) const
{
    return crc32(readPlace(file, place));
}

std::vector<std::string> RomImage::moveNameList() const
{
    return DecodeMoveNames(readPlace(m_file, m_names), m_names.recordBytes, charset());
}

// The check made when the table was located is repeated on the bytes just read, as the file may
// have changed since. Bytes are returned only when they pass, and problem is then emptied, so a
// caller can reuse one string for several tables.
std::optional<std::vector<std::uint8_t>> RomImage::readTable(TableKind kind,
                                                             std::string& problem) const
{
    const TableFinding& finding = m_located[kind];
    if (!finding.place) {
        problem = finding.problem();
        return std::nullopt;
    }
    const TablePlace& place = *finding.place;
    std::vector<std::uint8_t> bytes(std::size_t(place.end() - place.offset));
    if (!readExactly(m_file, place.offset, bytes.data(), bytes.size())) {
        problem = "cannot read " + TableName(kind) + " at " + byteRange(place.offset, place.end()) +
                  " of " + m_path.string() + ": " +
                  (errno != 0 ? SystemReason(errno) : "the file is shorter") + " (from " +
                  place.origin() + ")";
        return std::nullopt;
    }
    // The bytes begin at record 0, so the shape passes firstUsed along to tell the check where the
    // used records start.
    const TableShape shape{place.recordBytes, place.records, place.firstUsed};
    const CheckResult verdict = RulesOf(kind).check(m_located.context, shape, bytes, false);
    if (!verdict.passed) {
        problem = TableName(kind) + " at " + HexOffset(place.offset) + " (from " +
                  std::string(SourceName(place.source())) + " (" + place.origin() +
                  ")) fails its check: " + verdict.reason;
        return std::nullopt;
    }
    problem.clear();
    return bytes;
}

// Brings the in-memory picture in line with a TM list this program has just written. Without the
// new checksum, differencesFrom would report that the TM table changed since it was opened, and
// the next save would be refused.
void RomImage::adoptTmListWrite()
{
    if (!m_tm) {
        return;
    }
    try {
        m_identity.tmChecksum = checksumOf(m_file, *m_tm);
        std::string reason;
        const std::vector<std::uint8_t> list = readPlace(m_file, *m_tm);
        const auto hms =
            HmEntriesOf(list, m_located.counts().moves, reason, m_located.counts().machineSet());
        // The context is what readTable hands to each table's check, so an outdated list here
        // would be compared with the new bytes. A list whose HM entries cannot be taken leaves
        // none to compare with.
        m_located.context.hmMoves = hms ? *hms : std::vector<std::uint16_t>();
    } catch (const RomError&) {
    }
}

// Works out every record's offset and checks the whole span against the file before reading, so
// bad geometry is refused before any name is handed out. A read that fails later, on the
// record-by-record path, can come after some names were already passed to each.
void RomImage::readMoveNames(const NameTablePlace& place,
                             const std::function<void(std::string name)>& each) const
{
    std::vector<std::int32_t> offsets;
    // lastRecord is included: 3 gives the four records 0 to 3. A negative one gives no offsets,
    // and the method returns without calling each.
    for (std::int64_t k = 0; k <= place.lastRecord; ++k) {
        const std::optional<std::int32_t> offset = RecordOffset(place, k);
        if (!offset) {
            throw RomError("the offset of move-name record " + std::to_string(k) +
                           " is outside the signed 32-bit range");
        }
        offsets.push_back(*offset);
    }
    if (offsets.empty()) {
        return;
    }
    // A negative record size counts as 0; converted to an unsigned size as it is, it would become
    // enormous.
    const std::int64_t count = std::max(place.recordBytes, 0);
    // The geometry is the caller's, so the first and last records are not assumed to be the lowest
    // and highest.
    const auto [lowest, highest] = std::minmax_element(offsets.begin(), offsets.end());
    // Added in 64 bits, since an offset near the top of the 32-bit range plus a record size would
    // overflow. Records of 13 bytes at 100, 113 and 126 end at 139, so the file must hold at least
    // 139 bytes.
    const std::int64_t end = std::int64_t(*highest) + count;
    if (*lowest < 0 || end > m_identity.size) {
        throw RomError("move-name records 0.." + std::to_string(place.lastRecord) + " at " +
                       byteRange(*lowest, end) + " lie outside " + m_path.string() + " (" +
                       std::to_string(m_identity.size) + " bytes)");
    }
    auto read = [&](std::int64_t offset, std::int64_t size) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        if (!readExactly(m_file, offset, bytes.data(), bytes.size())) {
            throw RomError("cannot read the move names at " + byteRange(offset, offset + size) +
                           " of " + m_path.string() + ": " +
                           (errno != 0 ? SystemReason(errno) : "the file is shorter"));
        }
        return bytes;
    };
    // One read of the whole table when its records lie together, as they do in every game.
    if (end - *lowest <= kOneReadLimit) {
        // The buffer starts at the lowest offset, so each record's position is its file offset
        // less that: with 100 as the lowest, the record at 126 starts at byte 26.
        const std::vector<std::uint8_t> table = read(*lowest, end - *lowest);
        for (const std::int32_t offset : offsets) {
            each(DecodeRecord(
                     std::span(table).subspan(std::size_t(offset - *lowest), std::size_t(count)),
                     charset())
                     .text);
        }
        return;
    }
    for (const std::int32_t offset : offsets) {
        each(DecodeRecord(read(offset, count), charset()).text);
    }
}

// The first obstacle found is the one told: the file itself, then a missing TM table, then
// whatever the table says of its own place.
std::string RomImage::readOnlyReason() const
{
    if (!m_notWritable.empty()) {
        return m_notWritable;
    }
    if (!m_tm) {
        return "its TM table could not be found and verified: " + m_tmProblem;
    }
    return m_tm->readOnlyReason();
}

// Each refusal here comes before a byte is written, hence the Unchanged outcome. The path is
// examined before it is opened, so something other than a regular file is turned away without an
// open.
FileHandle RomImage::writableSameRom()
{
    const std::string unchanged = "; nothing was written";
    struct stat now {};
    if (::stat(m_path.c_str(), &now) != 0) {
        throw SaveError(SaveError::Outcome::Unchanged, "cannot open " + DescribePath(m_path) +
                                                           " for writing: " + SystemReason(errno) +
                                                           unchanged);
    }
    if (!S_ISREG(now.st_mode)) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        DescribePath(m_path) + " is not a regular file any more" + unchanged);
    }
    // Opened afresh, so that a file made read-only since the open is not written, and a file put
    // in its place is checked before anything is written to it.
    FileHandle file = FileHandle::Open(m_path, FileHandle::Mode::ReadWrite);
    if (!file.isOpen()) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "cannot open " + DescribePath(m_path) +
                            " for writing: " + SystemReason(file.error()) + unchanged);
    }
    // Compared through the new handle, the one the save will write with, and not through m_file,
    // which may still read a file that has since been replaced.
    const std::vector<std::string> differences = differencesFrom(file);
    if (!differences.empty()) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        notTheRomOpened(differences) + unchanged + "; open it again to edit it");
    }
    struct stat info {};
    // Taken from the open handle rather than from the earlier look at the path, so they describe
    // the file that was compared even if the path changed in between.
    file.status(info);
    m_device = info.st_dev;
    m_inode = info.st_ino;
    return file;
}

// Goes from cheap to costly and stops at the first mismatch in size or header, since table places
// mean nothing in a file that already differs there. Only the two table checks add up, so the
// result can hold two entries at most. Reading a table can throw RomError, which a caller has to
// expect besides a filled list.
std::vector<std::string> RomImage::differencesFrom(const FileHandle& file) const
{
    struct stat info {};
    if (!file.status(info)) {
        return {"it cannot be examined: " + SystemReason(errno)};
    }
    if (info.st_size != m_identity.size) {
        return {"it holds " + std::to_string(info.st_size) + " bytes, not " +
                std::to_string(m_identity.size)};
    }
    std::string code;
    // Neither -1 nor the empty code can match a ROM that was opened, so a header that cannot be
    // read comes out as a difference instead of an exception.
    int revision = -1;
    try {
        code = ReadGameCodeOf(file, m_path);
        revision = ReadRevisionOf(file, m_path);
    } catch (const RomError&) {
    }
    if (code != m_identity.gameCode) {
        return {"its game code is " + (code.empty() ? "unreadable" : code) + ", not " +
                m_identity.gameCode};
    }
    if (revision != m_identity.revision) {
        return {"its revision is " + std::to_string(revision) + ", not " +
                std::to_string(m_identity.revision)};
    }
    std::vector<std::string> differences;
    if (checksumOf(file, m_names) != m_identity.namesChecksum) {
        differences.push_back("its move-name table changed since it was opened");
    }
    if (m_tm && checksumOf(file, *m_tm) != m_identity.tmChecksum) {
        differences.push_back("its TM table changed since it was opened");
    }
    return differences;
}

std::string RomImage::notTheRomOpened(const std::vector<std::string>& differences) const
{
    std::string reason = DescribePath(m_path) + " is no longer the ROM that was opened: ";
    for (std::size_t i = 0; i < differences.size(); ++i) {
        reason += (i == 0 ? "" : " and ") + differences[i];
    }
    return reason;
}

// Two cases, told apart by device and inode. If the path still names the known file, m_file is
// compared again, which catches edits made in place. Otherwise the file now at the path is opened
// and compared, and adopted only if nothing differs.
std::string RomImage::recheckIdentity()
{
    struct stat now {};
    if (::stat(m_path.c_str(), &now) != 0) {
        return notTheRomOpened({"it cannot be found: " + SystemReason(errno)});
    }
    if (!S_ISREG(now.st_mode)) {
        return notTheRomOpened({"it is not a regular file any more"});
    }
    try {
        if (now.st_dev == m_device && now.st_ino == m_inode) {
            const std::vector<std::string> differences = differencesFrom(m_file);
            return differences.empty() ? std::string() : notTheRomOpened(differences);
        }
        // Opened in the mode of the present handle, so a ROM open for reading only stays so after
        // its file is replaced.
        FileHandle file = FileHandle::Open(m_path, m_file.mode());
        if (!file.isOpen()) {
            return notTheRomOpened({"another file has taken its place, which cannot be opened: " +
                                    SystemReason(file.error())});
        }
        std::vector<std::string> differences = differencesFrom(file);
        if (!differences.empty()) {
            // Only the first difference gets the prefix, because notTheRomOpened joins them all
            // into one sentence.
            differences.front() = "another file has taken its place: " + differences.front();
            return notTheRomOpened(differences);
        }
        struct stat info {};
        file.status(info);
        // Handle, device and inode change together, and only after the comparison has passed; on a
        // mismatch the ROM keeps reading the file it had.
        m_file = std::move(file);
        m_device = info.st_dev;
        m_inode = info.st_ino;
        return {};
    } catch (const RomError& error) {
        return notTheRomOpened({error.what()});
    }
}

// Stricter than recheckIdentity: a different file at the path is refused here even when its
// contents are identical, because the scan reads m_file and nothing is reopened. Calling
// recheckIdentity first adopts such a copy, after which the scan can go ahead.
void RomImage::locateDeferredTables()
{
    if (!m_located.hasDeferred()) {
        return;
    }
    // The places a scan finds are only good for the ROM whose tables were verified at open: the
    // path must still name the file the descriptor reads, and that file must still be the ROM.
    std::vector<std::string> differences;
    struct stat now {};
    if (::stat(m_path.c_str(), &now) != 0) {
        differences.push_back("it cannot be found: " + SystemReason(errno));
    } else if (now.st_dev != m_device || now.st_ino != m_inode) {
        differences.push_back("another file has taken its place");
    } else {
        try {
            // A table that cannot be read counts as a difference too, so the error ends in a
            // refusal with its reason rather than leaving this method.
            differences = differencesFrom(m_file);
        } catch (const RomError& error) {
            differences.push_back(error.what());
        }
    }
    if (!differences.empty()) {
        RefuseDeferredTables(m_located,
                             notTheRomOpened(differences) + "; open it again to find them");
        return;
    }
    LocateDeferredTables(m_file, m_identity.size, m_located);
}

} // namespace rom
