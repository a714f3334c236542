#include "rom/table_locator.h"

#include "rom/battle_moves.h"
#include "rom/offset_text.h"
#include "rom/profile_locator.h"
#include "rom/rom_error.h"
#include "rom/species_names.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sys/mman.h>

namespace rom {
namespace {

constexpr std::uint8_t kPlaceholderDash = 0xAE;
constexpr std::uint8_t kQuestionMark = 0xAC;
constexpr std::uint8_t kEnd = 0xFF;
// The share of move-name records that may fail their check at a place a profile or pointer
// gives: a hack's own long name, a name the user blanked.
constexpr int kBadRecordsAllowed = 20;
// The TM/HM entries that may hold no move number at such a place.
constexpr int kBadEntriesAllowed = 8;
// A compatibility table found by a scan teaches at least this many species something.
constexpr int kLearningSpeciesAtLeast = 100;

std::uint32_t word(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::uint16_t halfWord(const std::uint8_t* bytes)
{
    return std::uint16_t(bytes[0] | bytes[1] << 8);
}

// The whole file for a scan: mapped where the system allows (the page cache is read in place,
// with no copy), read into memory otherwise.
class WholeFile {
public:
    WholeFile(const FileHandle& file, std::int64_t size) : m_size(std::size_t(size))
    {
        void* mapped = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.fd(), 0);
        if (mapped != MAP_FAILED) {
            m_mapped = static_cast<const std::uint8_t*>(mapped);
            return;
        }
        m_copy.reset(new std::uint8_t[m_size]);
        if (file.readAt(0, m_copy.get(), m_size) != size) {
            m_copy.reset();
        }
    }
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile()
    {
        if (m_mapped != nullptr) {
            ::munmap(const_cast<std::uint8_t*>(m_mapped), m_size);
        }
    }

    const std::uint8_t* bytes() const { return m_mapped != nullptr ? m_mapped : m_copy.get(); }

private:
    std::size_t m_size;
    const std::uint8_t* m_mapped = nullptr;
    std::unique_ptr<std::uint8_t[]> m_copy;
};

// The shape of a table as the game (or the profile) says it is.
struct Shape {
    TableKind kind;
    std::int32_t recordBytes;
    std::int32_t records;
    std::int32_t firstUsed;
};

// What verifying one place came to.
struct Verdict {
    bool passed = false;
    std::vector<std::string> checks;
    std::string reason;
};

class Locator {
public:
    Locator(const FileHandle& file, std::int64_t size, LocatedTables& result, bool preferProfile)
        : m_file(file), m_size(size), m_result(result), m_preferProfile(preferProfile)
    {
        m_charset = result.game ? result.game->charset() : Charset::Western;
        m_moveCount = result.profileValues.nameCount ? int(result.profileValues.nameCount->value)
                                                     : kMoveCount;
    }

    Shape shapeOf(TableKind kind) const
    {
        const ProfileValues& values = m_result.profileValues;
        const bool japanese = m_result.game && m_result.game->japaneseLayout();
        switch (kind) {
        case TableKind::MoveNames:
            return {kind,
                    values.nameLength ? std::int32_t(values.nameLength->value)
                                      : std::int32_t(japanese ? 8 : 13),
                    std::int32_t(m_moveCount + 1), 1};
        case TableKind::TmList:
            return {kind, 2, values.tmCount ? std::int32_t(values.tmCount->value) : kMachineCount,
                    0};
        case TableKind::Compatibility:
            return {kind, kCompatibilityRecordBytes, kSpeciesCount, 0};
        case TableKind::SpeciesNames:
            return {kind,
                    values.speciesLength ? std::int32_t(values.speciesLength->value)
                                         : std::int32_t(japanese ? 6 : 11),
                    values.speciesCount ? std::int32_t(values.speciesCount->value) : kSpeciesCount,
                    1};
        case TableKind::BattleMoves:
            // One record for each listed move and move 0.
            return {kind, kBattleMoveRecordBytes, std::int32_t(m_moveCount + 1), 1};
        }
        return {kind, 1, 1, 0};
    }

    // Verifies the table at offset, reading it with one read.
    Verdict verify(const Shape& shape, std::int64_t offset, bool strict) const
    {
        Verdict verdict;
        const std::int64_t bytes = std::int64_t(shape.recordBytes) * shape.records;
        if (offset < 0 || offset + bytes > m_size) {
            verdict.reason = "it would lie at " + std::to_string(offset) + ".." +
                             std::to_string(offset + bytes) + " (" + HexOffset(offset) + ".." +
                             HexOffset(offset + bytes) + "), outside the file (" +
                             std::to_string(m_size) + " bytes)";
            return verdict;
        }
        std::vector<std::uint8_t> table(static_cast<std::size_t>(bytes));
        if (m_file.readAt(offset, table.data(), table.size()) != bytes) {
            verdict.reason = "it cannot be read: " + SystemReason(errno);
            return verdict;
        }
        return check(shape, table, strict);
    }

    Verdict check(const Shape& shape, std::span<const std::uint8_t> table, bool strict) const
    {
        Verdict verdict;
        std::optional<std::vector<std::string>> checks;
        switch (shape.kind) {
        case TableKind::MoveNames:
            checks =
                CheckMoveNameBytes(table, shape.recordBytes, m_charset, strict, verdict.reason);
            break;
        case TableKind::TmList:
            checks = CheckTmListBytes(table, m_moveCount, strict, verdict.reason);
            break;
        case TableKind::Compatibility:
            checks = checkCompatibility(table, strict, verdict.reason);
            break;
        case TableKind::SpeciesNames:
            checks = checkSpeciesNames(shape, table, verdict.reason);
            break;
        case TableKind::BattleMoves:
            checks = checkBattleMoves(shape, table, verdict.reason);
            break;
        }
        verdict.passed = checks.has_value();
        if (checks) {
            verdict.checks = std::move(*checks);
            verdict.checks.insert(verdict.checks.begin(), "lies inside the file");
        }
        return verdict;
    }

    std::optional<std::vector<std::string>>
    checkCompatibility(std::span<const std::uint8_t> table, bool strict, std::string& reason) const
    {
        if (const std::optional<std::string> failure = CheckCompatibilityBytes(table)) {
            reason = *failure;
            return std::nullopt;
        }
        int learning = 0;
        for (std::size_t at = 0; at < table.size(); at += kCompatibilityRecordBytes) {
            learning += std::any_of(table.begin() + std::ptrdiff_t(at),
                                    table.begin() + std::ptrdiff_t(at + kCompatibilityRecordBytes),
                                    [](std::uint8_t b) { return b != 0; });
        }
        if (strict && learning < kLearningSpeciesAtLeast) {
            reason = "only " + std::to_string(learning) + " species learn any machine";
            return std::nullopt;
        }
        return std::vector<std::string>{"species 0 learns nothing", "no mask has a bit above HM08",
                                        std::to_string(learning) + " species learn a machine"};
    }

    std::optional<std::vector<std::string>> checkSpeciesNames(const Shape& shape,
                                                              std::span<const std::uint8_t> table,
                                                              std::string& reason) const
    {
        const Charset charset = m_charset;
        // The check asks byte by byte whether each is a character.
        const GameTextDecoder decode = [charset](std::span<const std::uint8_t> bytes) {
            if (bytes.size() == 1) {
                return IsGameCharacter(bytes[0], charset) ? std::string(1, '?') : std::string();
            }
            const GameTextRecord record = DecodeRecord(bytes, charset);
            return record.unknownBytes > 0 ? std::string() : record.text;
        };
        if (const std::optional<std::string> failure =
                CheckSpeciesNameBytes(table, shape.recordBytes, shape.records, decode)) {
            reason = *failure;
            return std::nullopt;
        }
        return std::vector<std::string>{
            "all " + std::to_string(shape.records) + " names end within their " +
            std::to_string(shape.recordBytes) + " bytes and are game text"};
    }

    std::optional<std::vector<std::string>> checkBattleMoves(const Shape& shape,
                                                             std::span<const std::uint8_t> table,
                                                             std::string& reason) const
    {
        if (const std::optional<std::string> failure = CheckBattleMoveBytes(table, shape.records)) {
            reason = *failure;
            return std::nullopt;
        }
        return std::vector<std::string>{
            "move 0 is all zeros",
            "all " + std::to_string(shape.records - 1) +
                " moves have a type, accuracy, PP, target and priority in range and their padding "
                "zero"};
    }

    TablePlace placeAt(const Shape& shape, std::int64_t offset, PlaceSource source,
                       std::string origin, std::vector<std::string> checks) const
    {
        TablePlace place;
        place.kind = shape.kind;
        place.offset = offset;
        place.recordBytes = shape.recordBytes;
        place.records = shape.records;
        place.firstUsed = shape.firstUsed;
        place.source = source;
        place.origin = std::move(origin);
        place.checks = std::move(checks);
        return place;
    }

    // The place a pointer at slot refers to; nullopt, with the reason, when it refers to nothing
    // in the file.
    std::optional<std::int64_t> follow(std::int64_t slot, std::string& reason) const
    {
        std::uint8_t bytes[4];
        if (slot + 4 > m_size || m_file.readAt(slot, bytes, 4) != 4) {
            reason = "the pointer at " + HexOffset(slot) + " lies outside the file";
            return std::nullopt;
        }
        const std::int64_t address = word(bytes);
        if (address < kRomAddressBase || address >= kRomAddressBase + m_size) {
            reason = "the pointer at " + HexOffset(slot) + " holds " + HexOffset(address) +
                     ", which points outside the file";
            return std::nullopt;
        }
        return address - kRomAddressBase;
    }

    void find(TableFinding& finding, std::optional<std::int64_t> profileOffset, int profileLine,
              const std::string& profileProblem, std::optional<std::int64_t> pointerSlot,
              PlaceSource pointerSource)
    {
        const Shape shape = shapeOf(finding.kind);
        std::optional<TablePlace> fromProfile;
        std::optional<Verdict> profileVerdict;
        if (!profileOffset && !profileProblem.empty()) {
            finding.tried.push_back(profileProblem);
        }
        if (profileOffset) {
            const std::string origin =
                "profile " + m_result.profile.string() + " line " + std::to_string(profileLine);
            profileVerdict = verify(shape, *profileOffset, false);
            const Verdict& verdict = *profileVerdict;
            finding.tried.push_back(origin + " gives " + HexOffset(*profileOffset) + ": " +
                                    (verdict.passed ? "verified" : "fails: " + verdict.reason));
            if (verdict.passed) {
                fromProfile =
                    placeAt(shape, *profileOffset, PlaceSource::Profile, origin, verdict.checks);
            }
        }
        std::optional<TablePlace> fromPointer;
        if (pointerSlot && !(fromProfile && m_preferProfile)) {
            const std::string origin =
                (pointerSource == PlaceSource::HeaderPointer ? "the header block's pointer at "
                                                             : "the game's pointer at ") +
                HexOffset(*pointerSlot);
            std::string reason;
            const std::optional<std::int64_t> target = follow(*pointerSlot, reason);
            if (target) {
                // Where the pointer and the profile agree, the bytes were verified once already.
                const Verdict verdict = profileVerdict && *target == *profileOffset
                                            ? *profileVerdict
                                            : verify(shape, *target, false);
                reason = verdict.reason;
                if (verdict.passed) {
                    fromPointer = placeAt(shape, *target, pointerSource, origin, verdict.checks);
                }
            }
            finding.tried.push_back(origin + (target ? " points to " + HexOffset(*target) : "") +
                                    ": " + (fromPointer ? "verified" : "fails: " + reason));
        }
        if (profileVerdict && !profileVerdict->passed) {
            finding.failedProfileOffset = *profileOffset;
        }
        finding.unconfirmedProfile = fromProfile && !fromPointer;
        if (fromProfile && fromPointer && fromProfile->offset != fromPointer->offset) {
            finding.notes.push_back("the profile gives " + HexOffset(fromProfile->offset) +
                                    ", but " + fromPointer->origin + " points to " +
                                    HexOffset(fromPointer->offset) +
                                    ", where the game reads it: the game's pointer wins (a "
                                    "profile with [Rom] prefer=profile, or --profile, keeps the "
                                    "profile's place)");
            finding.place = fromPointer;
        } else if (fromProfile) {
            finding.place = fromProfile;
        } else if (fromPointer) {
            finding.place = fromPointer;
        }
    }

    // One read of the whole file, then every aligned word that is a GBA address inside the file
    // is followed: a place of a pending table's shape that some pointer refers to is a candidate.
    // The tables whose profile place no pointer of the game confirmed are looked for too, to be
    // compared with that place.
    void scan(std::vector<TableFinding*> pending)
    {
        m_result.scanned = true;
        const std::size_t unplaced = pending.size();
        for (TableFinding* finding : m_result.findings()) {
            if (finding->unconfirmedProfile) {
                pending.push_back(finding);
            }
        }
        const WholeFile whole(m_file, m_size);
        if (whole.bytes() == nullptr) {
            for (std::size_t i = 0; i < unplaced; ++i) {
                pending[i]->tried.push_back("a scan: the file cannot be read whole");
            }
            return;
        }
        const std::uint8_t* const bytes = whole.bytes();
        struct Candidate {
            int references = 0;
            std::int64_t firstReference = 0;
            std::optional<Verdict> verdict;
        };
        std::vector<Shape> shapes;
        std::vector<std::map<std::int64_t, Candidate>> candidates(pending.size());
        for (const TableFinding* finding : pending) {
            shapes.push_back(shapeOf(finding->kind));
        }
        auto quickLook = [&](const Shape& shape, std::int64_t at) {
            const std::int64_t length = std::int64_t(shape.recordBytes) * shape.records;
            if (at + length > m_size) {
                return false;
            }
            const std::uint8_t* p = bytes + at;
            switch (shape.kind) {
            case TableKind::MoveNames:
                return p[0] == kPlaceholderDash && p[1] == kEnd;
            case TableKind::SpeciesNames:
                return std::all_of(p, p + shape.recordBytes - 1,
                                   [](std::uint8_t b) { return b == kQuestionMark; }) &&
                       p[shape.recordBytes - 1] == kEnd;
            case TableKind::TmList: {
                const int first = halfWord(p);
                const int second = halfWord(p + 2);
                return at % 2 == 0 && first >= 1 && first <= m_moveCount && second >= 1 &&
                       second <= m_moveCount;
            }
            case TableKind::Compatibility:
                return at % 4 == 0 && word(p) == 0 && word(p + 4) == 0 &&
                       (word(p + 8) != 0 || word(p + 12) != 0);
            case TableKind::BattleMoves:
                return std::all_of(p, p + kBattleMoveRecordBytes,
                                   [](std::uint8_t b) { return b == 0; }) &&
                       !CheckBattleMoveRecord(
                           std::span(p + kBattleMoveRecordBytes, kBattleMoveRecordBytes));
            }
            return false;
        };
        // The words that are GBA addresses inside the file, in one tight pass; the rest below
        // looks only at those.
        const std::uint32_t span = std::uint32_t(m_size);
        const std::size_t words = std::size_t(m_size / 4);
        std::vector<std::uint32_t> hits;
        for (std::size_t w = 0; w < words; ++w) {
            std::uint32_t value;
            std::memcpy(&value, bytes + 4 * w, 4);
            if (value - std::uint32_t(kRomAddressBase) < span) {
                hits.push_back(std::uint32_t(w));
            }
        }
        for (const std::uint32_t w : hits) {
            const std::int64_t at = std::int64_t(w) * 4;
            const std::uint32_t target = word(bytes + at) - std::uint32_t(kRomAddressBase);
            for (std::size_t i = 0; i < pending.size(); ++i) {
                if (quickLook(shapes[i], target)) {
                    Candidate& candidate = candidates[i][target];
                    if (candidate.references++ == 0) {
                        candidate.firstReference = at;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < pending.size(); ++i) {
            TableFinding& finding = *pending[i];
            const bool confirming = i >= unplaced;
            std::vector<std::pair<std::int64_t, const Candidate*>> passed;
            for (auto& [offset, candidate] : candidates[i]) {
                const std::int64_t length = std::int64_t(shapes[i].recordBytes) * shapes[i].records;
                candidate.verdict =
                    check(shapes[i], std::span(bytes + offset, std::size_t(length)), true);
                if (candidate.verdict->passed) {
                    passed.emplace_back(offset, &candidate);
                }
            }
            if (passed.empty()) {
                finding.tried.push_back(
                    confirming ? "a scan: no other place of its shape that a pointer refers to"
                               : "a scan: no place of its shape that a pointer refers to");
                continue;
            }
            std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) {
                return a.second->references > b.second->references;
            });
            const auto [offset, best] = passed.front();
            finding.tried.push_back("a scan finds " + HexOffset(offset) + ", referred to " +
                                    std::to_string(best->references) + " time" +
                                    (best->references == 1 ? "" : "s") + " (first from " +
                                    HexOffset(best->firstReference) + "): verified");
            const std::string origin =
                "a scan, referred to from " + HexOffset(best->firstReference);
            if (confirming) {
                // The profile's place stays in use: the scan is the last of the ways.
                if (offset != finding.place->offset) {
                    finding.notes.push_back(
                        "the profile gives " + HexOffset(finding.place->offset) +
                        ", but a scan finds " + HexOffset(offset) + ", which a pointer at " +
                        HexOffset(best->firstReference) +
                        " refers to: the profile's place is used");
                }
                continue;
            }
            if (passed.size() > 1) {
                std::string others;
                for (std::size_t k = 1; k < passed.size(); ++k) {
                    others += (k == 1 ? "" : ", ") + HexOffset(passed[k].first);
                }
                // A place the game writes must be the one it reads; with two, nothing says which.
                if (finding.kind == TableKind::TmList) {
                    finding.tried.push_back("a scan also finds " + others +
                                            ": nothing says which one the game reads");
                    continue;
                }
                finding.notes.push_back("a scan also finds " + others +
                                        ", referred to less often; the first is used");
            }
            if (finding.failedProfileOffset && *finding.failedProfileOffset != offset) {
                finding.notes.push_back(
                    "the profile gives " + HexOffset(*finding.failedProfileOffset) +
                    ", which fails its check; a scan finds " + HexOffset(offset) +
                    ", which a pointer at " + HexOffset(best->firstReference) +
                    " refers to: the scan's place is used");
            }
            std::vector<std::string> checks = best->verdict->checks;
            checks.push_back("a pointer in the ROM refers to it");
            finding.place =
                placeAt(shapes[i], offset, PlaceSource::StructureScan, origin, std::move(checks));
        }
    }

    // The game's unused copy of the TM/HM list, which some tools edit instead of the live one.
    void noteUnusedCopy(TableFinding& finding, std::optional<std::int64_t> copy) const
    {
        if (!copy || !finding.place || finding.place->offset == *copy) {
            return;
        }
        const Shape shape = shapeOf(TableKind::TmList);
        const Verdict verdict = verify(shape, *copy, true);
        if (!verdict.passed) {
            return;
        }
        std::vector<std::uint8_t> live(std::size_t(shape.records) * 2);
        std::vector<std::uint8_t> other(live.size());
        if (m_file.readAt(finding.place->offset, live.data(), live.size()) !=
                std::int64_t(live.size()) ||
            m_file.readAt(*copy, other.data(), other.size()) != std::int64_t(other.size())) {
            return;
        }
        int differing = 0;
        int first = -1;
        for (int e = 0; e < shape.records; ++e) {
            if (halfWord(&live[std::size_t(2 * e)]) != halfWord(&other[std::size_t(2 * e)])) {
                first = first < 0 ? e : first;
                ++differing;
            }
        }
        if (differing > 0) {
            char label[16];
            std::snprintf(label, sizeof label, first < 50 ? "TM%02d" : "HM%02d",
                          first < 50 ? first + 1 : first - 49);
            finding.notes.push_back(
                "the game's unused copy of the TM/HM list at " + HexOffset(*copy) +
                " differs from " + "the live one in " + std::to_string(differing) + " entr" +
                (differing == 1 ? "y" : "ies") + " (first " + label + ": " +
                std::to_string(halfWord(&other[std::size_t(2 * first)])) + " there, " +
                std::to_string(halfWord(&live[std::size_t(2 * first)])) +
                " here); nothing the game reads refers to it, so it is not edited");
        }
    }

private:
    const FileHandle& m_file;
    std::int64_t m_size;
    LocatedTables& m_result;
    bool m_preferProfile;
    Charset m_charset = Charset::Western;
    int m_moveCount = kMoveCount;
};

std::optional<std::int64_t> valueOf(const std::optional<ProfileNumber>& number,
                                    std::int64_t adjust = 0)
{
    return number ? std::optional<std::int64_t>(number->value + adjust) : std::nullopt;
}

int lineOf(const std::optional<ProfileNumber>& number)
{
    return number ? number->line : 0;
}

// Why each table without a place has none: every way tried, in order.
void describeProblems(LocatedTables& result, const std::filesystem::path& rom)
{
    for (TableFinding* finding : result.findings()) {
        if (finding->place) {
            finding->problem.clear();
            continue;
        }
        finding->problem =
            TableName(finding->kind) + " of " + rom.string() + " was not found and verified";
        if (finding->tried.empty()) {
            finding->problem += result.game ? "" : ": no profile gives its place";
        }
        for (const std::string& attempt : finding->tried) {
            finding->problem += "; " + attempt;
        }
    }
}

// The deferred findings, no longer deferred, with the line that said so taken out of what was
// tried.
std::vector<TableFinding*> takeDeferred(LocatedTables& located)
{
    std::vector<TableFinding*> deferred;
    for (TableFinding* finding : located.findings()) {
        if (finding->deferred) {
            finding->deferred = false;
            std::erase(finding->tried, std::string(kDeferredScan));
            deferred.push_back(finding);
        }
    }
    return deferred;
}

} // namespace

std::string TableName(TableKind kind)
{
    switch (kind) {
    case TableKind::MoveNames:
        return "the move-name table";
    case TableKind::TmList:
        return "the TM table";
    case TableKind::Compatibility:
        return "the compatibility table";
    case TableKind::SpeciesNames:
        return "the species-name table";
    case TableKind::BattleMoves:
        return "the battle-move table";
    }
    return "a table";
}

std::string_view SourceName(PlaceSource source)
{
    switch (source) {
    case PlaceSource::Profile:
        return "profile";
    case PlaceSource::HeaderPointer:
        return "header block";
    case PlaceSource::PointerSlot:
        return "pointer slot";
    case PlaceSource::StructureScan:
        return "scan";
    }
    return "?";
}

std::filesystem::path UserProfileFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return std::filesystem::path(data) / "quillane-pro" / "Data";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "quillane-pro" / "Data";
    }
    return {};
}

std::optional<std::vector<std::string>> CheckMoveNameBytes(std::span<const std::uint8_t> bytes,
                                                           std::int32_t recordBytes,
                                                           Charset charset, bool strict,
                                                           std::string& reason)
{
    if (recordBytes < 2 || bytes.size() % std::size_t(recordBytes) != 0 || bytes.empty()) {
        reason = "it is no whole number of " + std::to_string(recordBytes) + "-byte records";
        return std::nullopt;
    }
    if (bytes[0] != kPlaceholderDash || bytes[1] != kEnd) {
        reason = "record 0 is not the placeholder of move 0 (AE FF)";
        return std::nullopt;
    }
    const int records = int(bytes.size() / std::size_t(recordBytes));
    int unterminated = 0;
    int notText = 0;
    int empty = 0;
    int firstBad = -1;
    for (int k = 1; k < records; ++k) {
        const GameTextRecord record = DecodeRecord(
            bytes.subspan(std::size_t(k) * std::size_t(recordBytes), std::size_t(recordBytes)),
            charset);
        const bool bad = !record.terminated || record.unknownBytes > 0;
        unterminated += !record.terminated;
        notText += record.unknownBytes > 0;
        empty += record.terminated && record.text.empty();
        if (bad && firstBad < 0) {
            firstBad = k;
        }
    }
    const int names = records - 1;
    const int bad = unterminated + notText;
    const int allowed = strict ? 0 : names / kBadRecordsAllowed;
    if (bad > allowed || empty > names / kBadRecordsAllowed) {
        reason = bad > allowed
                     ? "record " + std::to_string(firstBad) +
                           (unterminated > 0 ? " has no 0xFF within its "
                                             : " holds a byte with no character in its ") +
                           std::to_string(recordBytes) + " bytes (" + std::to_string(bad) + " of " +
                           std::to_string(names) + " records fail)"
                     : std::to_string(empty) + " of " + std::to_string(names) + " names are empty";
        return std::nullopt;
    }
    std::vector<std::string> checks = {"record 0 is the placeholder \"-\""};
    checks.push_back(bad == 0 ? "all " + std::to_string(names) + " names end within their " +
                                    std::to_string(recordBytes) + " bytes and are game text"
                              : std::to_string(names - bad) + " of " + std::to_string(names) +
                                    " names end within their " + std::to_string(recordBytes) +
                                    " bytes and are game text (record " + std::to_string(firstBad) +
                                    " is not)");
    return checks;
}

std::optional<std::vector<std::string>> CheckTmListBytes(std::span<const std::uint8_t> bytes,
                                                         int moveCount, bool strict,
                                                         std::string& reason)
{
    const int entries = int(bytes.size() / 2);
    int outside = 0;
    int zero = 0;
    int firstOutside = -1;
    for (int e = 0; e < entries; ++e) {
        const int move = halfWord(&bytes[std::size_t(2 * e)]);
        zero += move == 0;
        if (move > moveCount) {
            firstOutside = firstOutside < 0 ? e : firstOutside;
            ++outside;
        }
    }
    const bool fails = strict ? outside > 0 || zero > 2 : outside > kBadEntriesAllowed;
    if (fails || entries == 0) {
        reason = outside > 0 ? std::to_string(outside) + " of its " + std::to_string(entries) +
                                   " entries (the first entry " + std::to_string(firstOutside + 1) +
                                   ") hold no move number from 0 to " + std::to_string(moveCount)
                             : std::to_string(zero) + " of its entries hold no move";
        return std::nullopt;
    }
    return std::vector<std::string>{
        outside == 0 ? "all " + std::to_string(entries) + " entries are move numbers from 0 to " +
                           std::to_string(moveCount)
                     : std::to_string(entries - outside) + " of " + std::to_string(entries) +
                           " entries are move numbers from 0 to " + std::to_string(moveCount) +
                           " (entry " + std::to_string(firstOutside + 1) + " is not)"};
}

LocatedTables LocateTables(const FileHandle& file, const std::filesystem::path& rom,
                           std::int64_t size, const std::string& gameCode, int revision,
                           const LocateOptions& options)
{
    LocatedTables result;
    result.game = IdentifyGame(gameCode, revision);
    const int layoutRevision = result.game ? result.game->layoutRevision : revision;
    if (!options.profile.empty()) {
        result.profile = options.profile;
        CheckProfileRevision(options.profile, revision, layoutRevision);
    } else {
        const ProfileSearch search =
            FindProfile(options.profileFolders, gameCode, revision, layoutRevision);
        result.profile = search.profile;
        result.profileNotes = search.passedOver;
        if (search.profile.empty()) {
            std::string looked;
            for (std::size_t i = 0; i < search.looked.size(); ++i) {
                looked += (i == 0                          ? ""
                           : i + 1 == search.looked.size() ? " or "
                                                           : ", ") +
                          search.looked[i].string();
            }
            result.profileNotes.insert(result.profileNotes.begin(),
                                       "no profile for game code " + gameCode + " at " + looked);
        }
    }
    if (!result.profile.empty()) {
        result.profileValues = ReadProfile(result.profile);
        for (const std::string& problem : result.profileValues.problems) {
            result.profileNotes.push_back("profile " + result.profile.string() + ": " + problem);
        }
    }
    const ProfileValues& values = result.profileValues;
    Locator locator(file, size, result, !options.profile.empty() || values.preferProfile);

    const VersionFacts* facts =
        result.game ? FindVersionFacts(gameCode, result.game->layoutRevision) : nullptr;
    const bool header = result.game && result.game->hasHeaderBlock();
    const std::int32_t nameBytes = locator.shapeOf(TableKind::MoveNames).recordBytes;
    result.moveNames.kind = TableKind::MoveNames;
    result.tmList.kind = TableKind::TmList;
    result.compatibility.kind = TableKind::Compatibility;
    result.speciesNames.kind = TableKind::SpeciesNames;
    result.battleMoves.kind = TableKind::BattleMoves;
    const bool profile = !result.profile.empty();
    locator.find(result.moveNames, valueOf(values.nameOffset, -nameBytes),
                 lineOf(values.nameOffset), profile ? values.nameOffsetProblem : std::string(),
                 header ? std::optional<std::int64_t>(kMoveNamesPointerAt) : std::nullopt,
                 PlaceSource::HeaderPointer);
    locator.find(result.tmList, valueOf(values.tmOffset), lineOf(values.tmOffset),
                 profile ? values.tmOffsetProblem : std::string(),
                 facts ? facts->tmListPointerAt : std::nullopt, PlaceSource::PointerSlot);
    locator.find(result.compatibility, valueOf(values.compatibilityOffset),
                 lineOf(values.compatibilityOffset), values.compatibilityOffsetProblem,
                 facts ? facts->compatibilityPointerAt : std::nullopt, PlaceSource::PointerSlot);
    locator.find(result.speciesNames, valueOf(values.speciesOffset), lineOf(values.speciesOffset),
                 values.speciesOffsetProblem,
                 header ? std::optional<std::int64_t>(kSpeciesNamesPointerAt) : std::nullopt,
                 PlaceSource::HeaderPointer);
    // No pointer slot of the battle moves is known: a profile or a scan finds them.
    locator.find(result.battleMoves, valueOf(values.battleMovesOffset),
                 lineOf(values.battleMovesOffset), values.battleMovesOffsetProblem, std::nullopt,
                 PlaceSource::PointerSlot);

    // A scan needs to know the game's text and layout; for any other code a profile must say.
    std::vector<TableFinding*> pending;
    for (TableFinding* finding : result.findings()) {
        if (!finding->place && result.game) {
            pending.push_back(finding);
        }
    }
    if (pending.size() == 1 && pending[0]->kind == TableKind::BattleMoves) {
        // Only the All TMs window and the reports of how the tables were found show them: the
        // open is not made to read the whole file for them.
        pending[0]->deferred = true;
        pending[0]->tried.emplace_back(kDeferredScan);
    } else if (!pending.empty()) {
        locator.scan(pending);
    }
    if (facts) {
        locator.noteUnusedCopy(result.tmList, facts->tmListUnusedCopy);
    }
    describeProblems(result, rom);
    return result;
}

void LocateDeferredTables(const FileHandle& file, const std::filesystem::path& rom,
                          std::int64_t size, LocatedTables& located)
{
    const std::vector<TableFinding*> deferred = takeDeferred(located);
    if (deferred.empty()) {
        return;
    }
    // Only the scan is left of the ways: profile and pointers were tried at open.
    Locator(file, size, located, false).scan(deferred);
    describeProblems(located, rom);
}

void RefuseDeferredTables(const std::filesystem::path& rom, LocatedTables& located,
                          const std::string& reason)
{
    for (TableFinding* finding : takeDeferred(located)) {
        finding->tried.push_back("a scan: not made: " + reason);
    }
    describeProblems(located, rom);
}

bool LocatedTables::hasDeferred() const
{
    const std::vector<const TableFinding*> all = findings();
    return std::any_of(all.begin(), all.end(), [](const TableFinding* f) { return f->deferred; });
}

std::vector<const TableFinding*> LocatedTables::findings() const
{
    return {&moveNames, &tmList, &compatibility, &speciesNames, &battleMoves};
}

std::vector<TableFinding*> LocatedTables::findings()
{
    return {&moveNames, &tmList, &compatibility, &speciesNames, &battleMoves};
}

std::vector<std::string> LocatedTables::report() const
{
    std::vector<std::string> lines;
    for (const TableFinding* finding : findings()) {
        std::string line = TableName(finding->kind) + ": ";
        if (finding->place) {
            const TablePlace& place = *finding->place;
            line += std::to_string(place.offset) + " (" + HexOffset(place.offset) + "), " +
                    std::to_string(place.records) + " records of " +
                    std::to_string(place.recordBytes) + " bytes, found by " +
                    std::string(SourceName(place.source)) + " (" + place.origin + ")";
        } else {
            line += "not found";
        }
        lines.push_back(line);
        if (finding->place) {
            for (const std::string& check : finding->place->checks) {
                lines.push_back("  passed: " + check);
            }
        }
        for (const std::string& attempt : finding->tried) {
            lines.push_back("  tried: " + attempt);
        }
        for (const std::string& note : finding->notes) {
            lines.push_back("  note: " + note);
        }
    }
    return lines;
}

} // namespace rom
