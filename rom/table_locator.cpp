/*
 * Finds where a GBA game's data tables lie in a ROM file, and keeps for each table the place used
 * and a record of the ways tried. LocateTables() picks a profile, makes one finding per table
 * kind, lets the game's code correct the counts, and has a Locator try code, profile and pointer.
 * Tables still without a place go to a scan of the whole file or a search for their content, at
 * once or, when they may wait, later through LocateDeferredTables(). The Locator works on a
 * context that lives in the result, so counts and HM moves set at one step shape the checks of the
 * next, and the order of the steps matters. The functions at the end turn findings into text for
 * reports and errors.
 */
#include "rom/table_locator.h"

#include "rom/code_locator.h"
#include "rom/even_search.h"
#include "rom/offset_text.h"
#include "rom/profile_locator.h"
#include "rom/rom_error.h"
#include "rom/table_counts.h"
#include "rom/tm_list.h"
#include "rom/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace rom {
namespace {

// Puts four bytes together with the lowest first, whatever the host's byte order: 34 12 00 08
// gives 0x08001234. Each byte is widened to unsigned before its shift, so a top byte of 0x80 or
// more does not run into a sign bit.
std::uint32_t word(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::string hexList(const std::vector<std::int64_t>& offsets)
{
    std::string text;
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        text += (k == 0 ? "" : ", ") + HexOffset(offsets[k]);
    }
    return text;
}

std::string verdictOf(const Attempt& attempt)
{
    return attempt.verified ? "verified" : "fails: " + attempt.reason;
}

// Names the way without saying where it leads; callers add "points to" or "reads" and the offset.
// value_or(0) keeps a way without a recorded slot printable.
std::string originOf(const Attempt& way)
{
    switch (way.source) {
    case PlaceSource::Profile:
        return "profile " + way.profile.string() + " line " + std::to_string(way.line);
    case PlaceSource::HeaderPointer:
        return "the header block's pointer at " + HexOffset(way.pointerAt.value_or(0));
    case PlaceSource::PointerSlot:
        return "the game's pointer at " + HexOffset(way.pointerAt.value_or(0));
    case PlaceSource::StructureScan:
        return "a scan, referred to from " + HexOffset(way.pointerAt.value_or(0));
    case PlaceSource::ContentSearch:
        return "a search for what it holds";
    case PlaceSource::Routine: {
        // routines counts the named routine too, so 3 gives "and 2 other routines", 2 gives "and 1
        // other routine", and 1 adds nothing.
        const int others = way.routines - 1;
        return "the game's routine " + way.routine + " at " + HexOffset(way.routineAt) +
               " (its literal at " + HexOffset(way.literalAt) + ")" +
               (others > 0
                    ? " and " + std::to_string(others) + " other routine" + (others == 1 ? "" : "s")
                    : "");
    }
    }
    return "?";
}

// The table each kind is in the facts of the game's code.
FactTable factTableOf(TableKind kind)
{
    // A new TableKind needs its own case here. Without one it would end at the MoveNames below,
    // and the routines that read the move names would be taken for its own.
    switch (kind) {
    case TableKind::MoveNames:
        return FactTable::MoveNames;
    case TableKind::TmList:
        return FactTable::TmList;
    case TableKind::Compatibility:
        return FactTable::Compatibility;
    case TableKind::SpeciesNames:
        return FactTable::SpeciesNames;
    case TableKind::BattleMoves:
        return FactTable::BattleMoves;
    case TableKind::HmMoveList:
        return FactTable::HmMoves;
    case TableKind::Items:
        return FactTable::Items;
    case TableKind::MoveDescriptions:
        return FactTable::MoveDescriptions;
    }
    return FactTable::MoveNames;
}

// The scan deals the addresses it follows into stretches of the file of this many bits.
constexpr unsigned kTargetStretchBits = 16;

// Where the parts of a look at the file wait for one another: the last to arrive runs done, then
// all go on.
class Meeting {
public:
    // parts must be the number of threads that call arrive() in each round. With one arrival too
    // few, the others wait for good.
    explicit Meeting(std::size_t parts) : m_parts(parts) {}

    // done runs once per round, on the thread that arrives last and with the mutex held, while the
    // others wait. What it writes is therefore visible to them when they go on, without a lock of
    // its own. It must not call arrive() on the same meeting.
    template <class Done>
    void arrive(Done&& done)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The round is noted before waiting because m_arrived is back to 0 by the time the waiters
        // wake, so it cannot tell them that the meeting is over. A changed round can. It also
        // keeps a spurious wake-up from letting a part through early, and lets the same object
        // serve several meetings in a row.
        const std::size_t round = m_round;
        if (++m_arrived == m_parts) {
            done();
            m_arrived = 0;
            ++m_round;
            m_all.notify_all();
            return;
        }
        m_all.wait(lock, [&] { return m_round != round; });
    }
    void arrive()
    {
        arrive([] {});
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_all;
    std::size_t m_parts;
    std::size_t m_arrived = 0;
    std::size_t m_round = 0;
};

// Fills in the findings of the LocatedTables it is given. find() treats one table by code, profile
// and pointer, and scan() takes those left over; both leave the attempts they made in the finding,
// successful or not. The file, the whole-file reader and the result are held by reference and must
// outlive it.
class Locator {
public:
    Locator(const FileHandle& file, std::int64_t size, WholeFile& whole, LocatedTables& result,
            bool preferProfile)
        : m_file(file), m_size(size), m_whole(whole), m_result(result),
          m_preferProfile(preferProfile), m_context(result.context)
    {
        // result.game, result.profileValues and result.all must be filled before construction: the
        // shapes are computed from the context set here, and readHmMoves() at the end indexes
        // result.all by TableKind.
        m_context.game = result.game;
        m_context.facts = result.game
                              ? FindVersionFacts(result.game->gameCode, result.game->layoutRevision)
                              : nullptr;
        m_context.profile = result.profileValues;
        // A place found always has its shape's records, so the counts the shapes give are those
        // of the tables found.
        TableCounts& counts = m_context.counts;
        // The move count is one below the records of the name table, so 355 records give 354
        // moves. The other two counts equal their records.
        counts.moves = RulesOf(TableKind::MoveNames).shape(m_context).records - 1;
        counts.species = RulesOf(TableKind::SpeciesNames).shape(m_context).records;
        counts.machines = RulesOf(TableKind::TmList).shape(m_context).records;
        readHmMoves();
    }

    const TableContext& context() const { return m_context; }
    // The findings are kept by address and not copied, so they must live as long as find() may be
    // called. Without them find() goes by profile and pointer alone.
    void useCode(const CodeFindings* code) { m_code = code; }

    // The verdicts of one table's ways, by offset: where the game's code, the profile and the
    // game's pointer lead to the same place, its bytes are read and checked once.
    using Verdicts = std::vector<std::pair<std::int64_t, CheckResult>>;
    CheckResult verifyOnce(const TableRules& rules, const TableShape& shape, std::int64_t offset,
                           Verdicts& verdicts) const
    {
        // The offset alone is the key, so a list belongs to one table and one shape. Used for
        // another kind, it would hand out the wrong table's verdict.
        for (const auto& [at, verdict] : verdicts) {
            if (at == offset) {
                return verdict;
            }
        }
        verdicts.emplace_back(offset, verify(rules, shape, offset, false));
        return verdicts.back().second;
    }

    // Verifies the table at offset, reading it with one read.
    CheckResult verify(const TableRules& rules, const TableShape& shape, std::int64_t offset,
                       bool strict) const
    {
        const std::int64_t bytes = shape.bytes();
        // The end is exclusive: in a file of 1000 bytes a table of 100 bytes fits at 900 and fails
        // at 901. Testing before the read lets the message name the exact range, and a negative
        // offset is refused here too.
        if (offset < 0 || offset + bytes > m_size) {
            return CheckResult::Fail("it would lie at " + std::to_string(offset) + ".." +
                                     std::to_string(offset + bytes) + " (" + HexOffset(offset) +
                                     ".." + HexOffset(offset + bytes) + "), outside the file (" +
                                     std::to_string(m_size) + " bytes)");
        }
        std::vector<std::uint8_t> table(static_cast<std::size_t>(bytes));
        // A short read counts as a failure, since the rules check the table as a whole.
        if (m_file.readAt(offset, table.data(), table.size()) != bytes) {
            return CheckResult::Fail("it cannot be read: " + SystemReason(errno));
        }
        return check(rules, shape, table, strict);
    }

    CheckResult check(const TableRules& rules, const TableShape& shape,
                      std::span<const std::uint8_t> table, bool strict) const
    {
        // The caller has already taken table out of the file, so on success the list of checks can
        // begin with that fact. strict goes on to the rules: the ways of find() pass false, while
        // the scan, the search and the unused copy pass true.
        CheckResult result = rules.check(m_context, shape, table, strict);
        if (result.passed) {
            result.checks.insert(result.checks.begin(), "lies inside the file");
        }
        return result;
    }

    TablePlace placeAt(const TableShape& shape, TableKind kind, std::int64_t offset, Attempt way,
                       std::vector<std::string> checks) const
    {
        // The sizes come from the shape and not from the file, so the place agrees with the counts
        // in force when that shape was computed.
        TablePlace place;
        place.kind = kind;
        place.offset = offset;
        place.recordBytes = shape.recordBytes;
        place.records = shape.records;
        place.firstUsed = shape.firstUsed;
        place.way = std::move(way);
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
        // The address must lie in the file's own range, end exclusive, so the offset returned runs
        // from 0 to m_size - 1. With a base of 0x08000000, a slot holding 0x08001234 gives 0x1234.
        // Whether a whole table fits there is left to verify().
        if (address < kRomAddressBase || address >= kRomAddressBase + m_size) {
            reason = "the pointer at " + HexOffset(slot) + " holds " + HexOffset(address) +
                     ", which points outside the file";
            return std::nullopt;
        }
        return address - kRomAddressBase;
    }

    // The game's code first: the place most of its routines read that verifies.
    std::optional<TablePlace> findThroughCode(TableFinding& finding, const TableRules& rules,
                                              const TableShape& shape, Verdicts& verdicts)
    {
        // With no findings in use, or none for this table, no attempt is recorded, and find() goes
        // on with the profile and the pointer.
        const CodeFinding* code = m_code ? m_code->of(factTableOf(finding.kind)) : nullptr;
        if (code == nullptr) {
            return std::nullopt;
        }
        std::optional<TablePlace> found;
        // The order of the targets decides: the first that verifies becomes the place, and later
        // ones that verify only add a note. If the first of three fails and the others pass, the
        // second is used, the third is noted, and all three stand in finding.attempts.
        for (const CodeTarget& target : code->targets) {
            const RoutineReading& first = target.readings.front();
            Attempt attempt;
            attempt.source = PlaceSource::Routine;
            attempt.offset = target.offset;
            attempt.routine = std::string(first.facts().routine);
            attempt.routineAt = first.match;
            attempt.literalAt = first.literal.literalAt;
            attempt.routines = int(target.readings.size());
            const CheckResult verdict = verifyOnce(rules, shape, target.offset, verdicts);
            attempt.verified = verdict.passed;
            attempt.reason = verdict.reason;
            finding.attempts.push_back(attempt);
            if (!verdict.passed) {
                continue;
            }
            if (found) {
                finding.notes.push_back("the game's code also reads a table of its shape at " +
                                        HexOffset(target.offset) + " (" + originOf(attempt) +
                                        "); the place most of its routines read is used");
                continue;
            }
            std::vector<std::string> checks = verdict.checks;
            // Added to a copy for this way alone. The verdict kept in verdicts stays without it,
            // so a profile's or pointer's place at the same offset does not claim that a routine
            // reads it.
            checks.push_back("the game's code reads it: " + std::to_string(attempt.routines) +
                             " routine" + (attempt.routines == 1 ? "" : "s"));
            found = placeAt(shape, finding.kind, target.offset, attempt, std::move(checks));
        }
        return found;
    }

    void overruled(const ProfilePlace& given, TableKind kind, const TablePlace& used)
    {
        // given.offset is dereferenced without a test, so this is for a profile that gave a place;
        // both callers hold a verified one. The verb follows the winner: a pointer "points to",
        // several routines "read", one routine "reads".
        m_result.overruledProfile.push_back("profile " + m_result.profile.string() + " line " +
                                            std::to_string(given.line) + " gives " +
                                            HexOffset(*given.offset) + " for " + TableName(kind) +
                                            "; " + used.origin() +
                                            (used.source() != PlaceSource::Routine ? " points to "
                                             : used.way.routines > 1               ? " read "
                                                                                   : " reads ") +
                                            HexOffset(used.offset) + ", which is used instead");
    }

    // The game's code, the profile's place and the game's pointer, as the rules name them.
    void find(TableFinding& finding)
    {
        const TableRules& rules = RulesOf(finding.kind);
        const TableShape shape = rules.shape(m_context);
        // One list serves the three ways below, so a place named by two or three of them costs a
        // single read and check.
        Verdicts verdicts;
        const std::optional<TablePlace> fromCode = findThroughCode(finding, rules, shape, verdicts);
        const ProfilePlace given = m_result.profile.empty()
                                       ? ProfilePlace{}
                                       : rules.profilePlace(m_result.profileValues, shape);
        std::optional<TablePlace> fromProfile;
        std::optional<CheckResult> profileVerdict;
        // A problem without an offset is kept as an attempt that carries just the reason, so that
        // it shows up among the ways tried.
        if (!given.offset && !given.problem.empty()) {
            Attempt problem;
            problem.reason = given.problem;
            finding.attempts.push_back(problem);
        }
        if (given.offset) {
            Attempt attempt;
            attempt.profile = m_result.profile;
            attempt.line = given.line;
            attempt.offset = given.offset;
            profileVerdict = verifyOnce(rules, shape, *given.offset, verdicts);
            attempt.verified = profileVerdict->passed;
            attempt.reason = profileVerdict->reason;
            // A profile place that fails still leaves its offset and reason here.
            // failedProfileOffset() looks for it when a scan later finds the table elsewhere.
            finding.attempts.push_back(attempt);
            if (attempt.verified) {
                fromProfile =
                    placeAt(shape, finding.kind, *given.offset, attempt, profileVerdict->checks);
            }
        }
        std::optional<TablePlace> fromPointer;
        const std::optional<PointerWay> pointer = rules.pointer(m_context);
        // When a verified profile place is preferred, the pointer is not followed, as it could not
        // change the choice. Such a place then counts as unconfirmed below if the code has none,
        // and a scan, if one is made, compares it.
        if (pointer && !(fromProfile && m_preferProfile)) {
            Attempt attempt;
            attempt.source = pointer->source;
            attempt.pointerAt = pointer->slot;
            // follow() writes its reason straight into the attempt. If the slot leads into the
            // file, the reason of the verdict takes its place.
            attempt.offset = follow(pointer->slot, attempt.reason);
            if (attempt.offset) {
                const CheckResult verdict = verifyOnce(rules, shape, *attempt.offset, verdicts);
                attempt.verified = verdict.passed;
                attempt.reason = verdict.reason;
                if (verdict.passed) {
                    fromPointer =
                        placeAt(shape, finding.kind, *attempt.offset, attempt, verdict.checks);
                }
            }
            finding.attempts.push_back(attempt);
        }
        // A place the game's code reads settles the matter. This branch returns before
        // unconfirmedProfile is set, so scan() is not asked to confirm a profile that the code has
        // already answered.
        if (fromCode) {
            if (fromPointer && fromPointer->offset != fromCode->offset) {
                finding.notes.push_back(fromPointer->origin() + " points to " +
                                        HexOffset(fromPointer->offset) + ", but " +
                                        fromCode->origin() + " reads " +
                                        HexOffset(fromCode->offset) + ": the game's code wins");
            }
            // The code outranks the pointer and an ordinary profile, but not a preferred one. With
            // the code at 0x1000 and the profile at 0x2000, the place is 0x1000 and the profile is
            // listed as overruled. With the profile preferred, the place is 0x2000 and nothing is
            // listed.
            const bool keepProfile = fromProfile && m_preferProfile;
            if (fromProfile && fromProfile->offset != fromCode->offset && !keepProfile) {
                finding.notes.push_back(
                    "the profile gives " + HexOffset(fromProfile->offset) + ", but " +
                    fromCode->origin() + " reads " + HexOffset(fromCode->offset) +
                    ": the game's code wins (a profile with [Rom] prefer=profile, or --profile, "
                    "keeps the profile's place)");
                overruled(given, finding.kind, *fromCode);
            }
            finding.place = keepProfile ? fromProfile : fromCode;
            // The HM moves come from the TM list just placed. They are read again at once, because
            // the context carries them into the checks of tables handled afterwards.
            if (finding.kind == TableKind::TmList) {
                readHmMoves();
            }
            return;
        }
        // A verified profile place that neither code nor pointer backs stays in use, but scan()
        // will look for the table as well and note a different result.
        finding.unconfirmedProfile = fromProfile && !fromPointer;
        // Both places exist only when the profile is not preferred, since the pointer is not
        // followed otherwise. That is why the pointer can win here without asking again.
        if (fromProfile && fromPointer && fromProfile->offset != fromPointer->offset) {
            overruled(given, finding.kind, *fromPointer);
            finding.notes.push_back("the profile gives " + HexOffset(fromProfile->offset) +
                                    ", but " + fromPointer->origin() + " points to " +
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
        if (finding.kind == TableKind::TmList) {
            readHmMoves();
        }
    }

    // One read of the whole file. Every aligned word that is a GBA address inside the file is
    // followed: a place of a pending table's shape that some pointer refers to is a candidate.
    // The tables whose profile place no pointer of the game confirmed are looked for too, to be
    // compared with that place. A table found by its content is searched for in the same read.
    void scan(std::vector<TableFinding*> pending)
    {
        // Set even when the file turns out to be unreadable: it says that a scan was begun, not
        // that it found anything.
        m_result.scanned = true;
        std::vector<TableFinding*> searched;
        // Moves the tables found by content over to searched, which leaves in pending those that
        // have a shape to look for.
        std::erase_if(pending, [&](TableFinding* finding) {
            const bool content = RulesOf(finding->kind).foundByContent();
            if (content) {
                searched.push_back(finding);
            }
            return content;
        });
        // The border within pending. Entries before it have no place and may get one; those
        // appended after it keep the profile's place, which is only compared. A table is not
        // entered twice, because an unconfirmed finding has a place and the callers pass findings
        // without one.
        const std::size_t unplaced = pending.size();
        for (TableFinding& finding : m_result.all) {
            if (finding.unconfirmedProfile) {
                pending.push_back(&finding);
            }
        }
        const std::optional<std::span<const std::uint8_t>> file = m_whole.bytes();
        if (!file) {
            // The appended tables get no failed attempt here, because they still have the
            // profile's place.
            for (std::size_t i = 0; i < unplaced; ++i) {
                pending[i]->attempts.push_back(scanAttempt("the file cannot be read whole"));
            }
            for (TableFinding* finding : searched) {
                finding->attempts.push_back(searchAttempt("the file cannot be read whole"));
            }
            return;
        }
        // The landmarks stay with the whole file, so a pass already made over it is not repeated.
        if (m_whole.landmarks() == nullptr) {
            // One pass notes what both the scan and the search look at.
            Landmarks landmarks(PartsFor(file->size()));
            // Each part writes to its own two lists, so the threads need no lock. The lists stand
            // in the order of the parts, on which scanShapes() relies when it takes the first
            // reference to a place as the one nearest the start.
            InParts(file->size(), 4, [&](std::size_t part, std::size_t from, std::size_t to) {
                NoteLandmarks(*file, from, to, landmarks.addresses[part], landmarks.endMarks[part]);
            });
            m_whole.keepLandmarks(std::move(landmarks));
        }
        scanShapes(*file, *m_whole.landmarks(), pending, unplaced);
        // The searches come after the shapes: tables the scan has just placed are then left out of
        // the matches, and HM moves read from a TM list it found are in the context.
        for (TableFinding* finding : searched) {
            search(*file, *m_whole.landmarks(), *finding);
        }
    }

    // The copy of a table the game never reads, which some tools edit instead of the live one.
    void noteUnusedCopy(TableFinding& finding) const
    {
        const TableRules& rules = RulesOf(finding.kind);
        const std::optional<std::int64_t> copy = rules.unusedCopy(m_context);
        // There is nothing to note when the kind has no such copy, when no live table was found,
        // or when the place in use is the copy itself.
        if (!copy || !finding.place || finding.place->offset == *copy) {
            return;
        }
        const TableShape shape = rules.shape(m_context);
        // Bytes that fail the strict check are not taken for a table, so a ROM that holds
        // something else there gets no note.
        if (!verify(rules, shape, *copy, true).passed) {
            return;
        }
        std::vector<std::uint8_t> live(std::size_t(shape.bytes()));
        std::vector<std::uint8_t> other(live.size());
        // A failed read ends this without a message: the note is an extra and has no bearing on
        // the place used.
        if (m_file.readAt(finding.place->offset, live.data(), live.size()) !=
                std::int64_t(live.size()) ||
            m_file.readAt(*copy, other.data(), other.size()) != std::int64_t(other.size())) {
            return;
        }
        if (std::string note = rules.copyNote(live, other, *copy); !note.empty()) {
            finding.notes.push_back(std::move(note));
        }
    }

private:
    // The attempt has no offset, so DescribeAttempt() prints the reason alone after "a scan: ".
    static Attempt scanAttempt(std::string reason)
    {
        Attempt attempt;
        attempt.source = PlaceSource::StructureScan;
        attempt.reason = std::move(reason);
        return attempt;
    }
    static Attempt searchAttempt(std::string reason)
    {
        Attempt attempt;
        attempt.source = PlaceSource::ContentSearch;
        attempt.reason = std::move(reason);
        return attempt;
    }

    // The HM entries of the TM/HM list found, which the HM move list repeats.
    void readHmMoves()
    {
        // Emptied first, so that a missing TM list, a failed read or a list without usable HM
        // entries leaves no moves rather than those of an earlier place. The reason HmEntriesOf()
        // gives is dropped.
        m_context.hmMoves.clear();
        const TableFinding& tm = m_result.all[std::size_t(TableKind::TmList)];
        if (!tm.place) {
            return;
        }
        std::vector<std::uint8_t> list(std::size_t(tm.place->end() - tm.place->offset));
        if (m_file.readAt(tm.place->offset, list.data(), list.size()) !=
            std::int64_t(list.size())) {
            return;
        }
        std::string reason;
        if (const auto hms =
                HmEntriesOf(list, m_context.counts.moves, reason, m_context.counts.machineSet())) {
            m_context.hmMoves = *hms;
        }
    }

    // The addresses of a part whose place has the look of a pending table, for each table in
    // the order they stand.
    void lookAt(std::span<const std::uint8_t> file, std::span<const AddressWord> pointers,
                const std::vector<const TableRules*>& rules, const std::vector<TableShape>& shapes,
                std::vector<std::vector<AddressWord>>& found) const
    {
        // The places they lead to are scattered over the file: each is fetched a few pointers
        // ahead, so that the waits for memory overlap.
        constexpr std::size_t kAhead = 16;
        for (std::size_t k = 0; k < pointers.size(); ++k) {
            // The bound keeps the look ahead inside the list; the last 16 pointers are simply not
            // fetched early.
            if (k + kAhead < pointers.size()) {
                __builtin_prefetch(file.data() + pointers[k + kAhead].target);
            }
            const std::uint32_t target = pointers[k].target;
            for (std::size_t i = 0; i < rules.size(); ++i) {
                // The size is tested first, so quickLook() gets a span in which the whole table
                // fits. One pointer may be entered for several tables, and each found[i] keeps the
                // order of pointers.
                if (target + shapes[i].bytes() <= m_size &&
                    rules[i]->quickLook(m_context, shapes[i], file.subspan(target), target)) {
                    found[i].push_back(pointers[k]);
                }
            }
        }
    }

    // Works in three steps. Threads pick out the addresses whose target looks like a pending
    // table, one thread then counts the references to each place, and finally each place gets the
    // strict check and the one most referred to is considered. Entries of pending from unplaced on
    // are compared and never given a new place.
    void scanShapes(std::span<const std::uint8_t> file, const Landmarks& landmarks,
                    const std::vector<TableFinding*>& pending, std::size_t unplaced)
    {
        struct Candidate {
            int references = 0;
            std::int64_t firstReference = 0;
            std::optional<CheckResult> verdict;
        };
        // rules, shapes and candidates run parallel to pending: index i means the same table in
        // each. The shapes are computed once here rather than for each address.
        std::vector<const TableRules*> rules;
        std::vector<TableShape> shapes;
        std::vector<std::map<std::int64_t, Candidate>> candidates(pending.size());
        for (const TableFinding* finding : pending) {
            rules.push_back(&RulesOf(finding->kind));
            shapes.push_back(rules.back()->shape(m_context));
        }
        // The places of a pending table's look. The places the addresses lead to are scattered
        // over the file: each part first deals its own addresses by where they lead into
        // stretches of the file, and then looks at those that lead into its own share of the
        // file, a stretch at a time, so that each stretch is fetched from memory once and the
        // looks stay within a few pages.
        const std::size_t lists = landmarks.addresses.size();
        // This must be the number of shares InParts() hands out below, since the meeting waits for
        // that many arrivals.
        const std::size_t parts = PartsFor(file.size());
        // The extra stretch takes the tail of the file: 0x18000 bytes give stretches 0 and 1. When
        // the size is a multiple of 0x10000, the last stretch stays empty.
        const std::size_t stretches = (file.size() >> kTargetStretchBits) + 1;
        // The addresses of stretch s from list l start at dealt[first[s * lists + l]]; part p
        // deals the lists l with l % parts == p.
        std::vector<std::size_t> first(stretches * lists + 1, 0);
        std::vector<AddressWord> dealt;
        // Turns counts into starting positions, each the sum of the counts before it. Counts of 3,
        // 0 and 2 with the spare 0 at the end become 0, 3, 3 and 5, and dealt gets room for 5.
        auto sum = [&] {
            std::size_t total = 0;
            for (std::size_t& start : first) {
                total += std::exchange(start, total);
            }
            dealt.resize(total);
        };
        Meeting meeting(parts);
        std::vector<std::vector<std::vector<AddressWord>>> references(
            parts, std::vector<std::vector<AddressWord>>(pending.size()));
        InParts(pending.empty() ? 0 : file.size(), std::size_t(1) << kTargetStretchBits,
                [&](std::size_t part, std::size_t from, std::size_t to) {
                    // Each part tests the same condition before the first meeting, so either they
                    // all leave here or none does, and nobody is left waiting.
                    if (pending.empty()) {
                        return;
                    }
                    // The first pass counts. A list belongs to one part, and so do the entries of
                    // first for that list, so two threads do not add to the same entry. Target
                    // 0x123456 in list 1 of 4 lies in stretch 0x12 and is counted in entry 18 * 4
                    // + 1 = 73.
                    for (std::size_t list = part; list < lists; list += parts) {
                        for (const AddressWord& address : landmarks.addresses[list]) {
                            ++first[(address.target >> kTargetStretchBits) * lists + list];
                        }
                    }
                    // The starting positions need the counts of all lists, and dealt must have its
                    // size before a thread writes to it. The last part to arrive does both while
                    // the others wait.
                    meeting.arrive(sum);
                    // A working copy of the starts, moved on as addresses are placed. first itself
                    // must stay as it is, because the bounds of each share are read from it below.
                    std::vector<std::size_t> next(stretches);
                    for (std::size_t list = part; list < lists; list += parts) {
                        for (std::size_t s = 0; s < stretches; ++s) {
                            next[s] = first[s * lists + list];
                        }
                        for (const AddressWord& address : landmarks.addresses[list]) {
                            dealt[next[address.target >> kTargetStretchBits]++] = address;
                        }
                    }
                    // A share of the file is pointed into from the lists of all parts, so no look
                    // may begin before each part has finished dealing.
                    meeting.arrive();
                    // A part without a share of the file leaves only now: it may have had lists to
                    // deal, and the others count on its arrival at both meetings.
                    if (from >= to) {
                        return;
                    }
                    // The shares are cut in units of one stretch, so from lies on a stretch
                    // boundary, and list 0 of that stretch is where this part's addresses begin.
                    const std::size_t begin = first[(from >> kTargetStretchBits) * lists];
                    // The last share runs to the end of dealt. Going by the stretch of to would
                    // lose the tail: with 0x18000 bytes, to >> 16 is 1, and the addresses into
                    // stretch 1 would be left out.
                    const std::size_t end = to >= file.size()
                                                ? dealt.size()
                                                : first[(to >> kTargetStretchBits) * lists];
                    lookAt(file, std::span(dealt).subspan(begin, end - begin), rules, shapes,
                           references[part]);
                });
        // Within a stretch the addresses stand in the order of the file, so the first that
        // refers to a place is the one nearest the start.
        for (const std::vector<std::vector<AddressWord>>& part : references) {
            for (std::size_t i = 0; i < pending.size(); ++i) {
                for (const AddressWord& reference : part[i]) {
                    // Pointers to the same place fall into the same stretch and so into one part,
                    // which keeps their order. The map joins them into one candidate, so a place
                    // is checked once however many pointers lead to it. Its nodes do not move,
                    // which lets passed hold their addresses.
                    Candidate& candidate = candidates[i][reference.target];
                    if (candidate.references++ == 0) {
                        candidate.firstReference = reference.at;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < pending.size(); ++i) {
            TableFinding& finding = *pending[i];
            const TableRules& rules = RulesOf(finding.kind);
            const bool confirming = i >= unplaced;
            std::vector<std::pair<std::int64_t, const Candidate*>> passed;
            for (auto& [offset, candidate] : candidates[i]) {
                // A place inside a table found otherwise is that table, not one of this kind.
                if (insideAnotherTable(finding.kind, offset)) {
                    continue;
                }
                // The quick look has let these places through; now the rules see the whole table
                // and judge it strictly.
                candidate.verdict =
                    check(rules, shapes[i],
                          file.subspan(std::size_t(offset), std::size_t(shapes[i].bytes())), true);
                if (candidate.verdict->passed) {
                    passed.emplace_back(offset, &candidate);
                }
            }
            if (passed.empty()) {
                finding.attempts.push_back(
                    scanAttempt(confirming ? "no other place of its shape that a pointer refers to"
                                           : "no place of its shape that a pointer refers to"));
                continue;
            }
            // std::sort may leave places with equal counts in either order. For a table without a
            // place that does not matter, because a tie for the top is refused below.
            std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) {
                return a.second->references > b.second->references;
            });
            const auto [offset, best] = passed.front();
            Attempt found;
            found.source = PlaceSource::StructureScan;
            found.offset = offset;
            found.pointerAt = best->firstReference;
            found.references = best->references;
            found.verified = true;
            // Recorded before the choice is made, so the reports show the best place and its
            // number of references even when it is only compared or turns out to be ambiguous.
            finding.attempts.push_back(found);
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
                std::vector<std::int64_t> others;
                for (std::size_t k = 1; k < passed.size(); ++k) {
                    others.push_back(passed[k].first);
                }
                // As often referred to, nothing says which is read: none is used.
                if (rules.scanNeedsOnePlace() || passed[1].second->references == best->references) {
                    Attempt ambiguous;
                    ambiguous.source = PlaceSource::StructureScan;
                    ambiguous.alsoFound = others;
                    finding.attempts.push_back(ambiguous);
                    continue;
                }
                finding.notes.push_back("a scan also finds " + hexList(others) +
                                        ", referred to less often; the first is used");
            }
            // A profile place that failed its check did not keep the table from being scanned for,
            // so the user is told that another place is now in use, and why.
            const std::optional<std::int64_t> failedProfile = failedProfileOffset(finding);
            if (failedProfile && *failedProfile != offset) {
                finding.notes.push_back("the profile gives " + HexOffset(*failedProfile) +
                                        ", which fails its check; a scan finds " +
                                        HexOffset(offset) + ", which a pointer at " +
                                        HexOffset(best->firstReference) +
                                        " refers to: the scan's place is used");
            }
            std::vector<std::string> checks = best->verdict->checks;
            checks.push_back("a pointer in the ROM refers to it");
            finding.place = placeAt(shapes[i], finding.kind, offset, found, std::move(checks));
            // scan() runs the content searches after this, and they build what they look for from
            // the context, so the HM moves must be up to date by then.
            if (finding.kind == TableKind::TmList) {
                readHmMoves();
            }
        }
    }

    // Tests where the place begins, with the table's end exclusive. The kind's own table is left
    // out of the test, so that a comparing scan can meet the profile's place again.
    bool insideAnotherTable(TableKind kind, std::int64_t at) const
    {
        return std::any_of(m_result.all.begin(), m_result.all.end(), [&](const TableFinding& f) {
            return f.kind != kind && f.place && at >= f.place->offset && at < f.place->end();
        });
    }

    // The one 2-aligned place outside every other table found that holds what the table must.
    void search(std::span<const std::uint8_t> file, const Landmarks& landmarks,
                TableFinding& finding)
    {
        const TableRules& rules = RulesOf(finding.kind);
        std::string reason;
        const std::optional<std::vector<std::uint8_t>> content = rules.content(m_context, reason);
        // Without the content no search can be made, so the reason is kept as untried and not as a
        // failed attempt.
        if (!content) {
            finding.untried = reason;
            return;
        }
        const std::int64_t length = std::int64_t(content->size());
        // True when the two ranges share a byte, not just when the match begins inside the table.
        // For another table at 100 up to 120, a match of 16 bytes at 90 overlaps it, as 100 < 106,
        // while one at 84 ends at 100 and does not.
        auto insideAnother = [&](std::int64_t at) {
            return std::any_of(m_result.all.begin(), m_result.all.end(), [&](const auto& other) {
                return other.place && other.kind != finding.kind && at < other.place->end() &&
                       other.place->offset < at + length;
            });
        };
        std::vector<std::int64_t> found = findContent(file, landmarks, *content);
        // Matches within other tables go before the count is taken, so they cannot make a single
        // remaining place look ambiguous.
        std::erase_if(found, insideAnother);
        Attempt attempt = searchAttempt(
            found.empty() ? "no place outside the other tables holds what it must hold" : "");
        if (found.size() > 1) {
            attempt.alsoFound = found;
        }
        // With no match or several, the attempt says which it was and the finding stays without a
        // place.
        if (found.size() != 1) {
            finding.attempts.push_back(attempt);
            return;
        }
        const TableShape shape = rules.shape(m_context);
        // Equal bytes alone do not place the table: the strict check over its full shape has the
        // last word.
        const CheckResult verdict = check(
            rules, shape, file.subspan(std::size_t(found[0]), std::size_t(shape.bytes())), true);
        attempt.offset = found[0];
        attempt.verified = verdict.passed;
        attempt.reason = verdict.reason;
        finding.attempts.push_back(attempt);
        if (verdict.passed) {
            finding.place = placeAt(shape, finding.kind, found[0], attempt, verdict.checks);
        }
    }

    // Every even place that holds content. A list that ends with the 0xFFFF mark after another
    // halfword ends where a run of the mark begins: only those places are compared.
    static std::vector<std::int64_t> findContent(std::span<const std::uint8_t> file,
                                                 const Landmarks& landmarks,
                                                 std::span<const std::uint8_t> content)
    {
        const std::size_t length = content.size();
        // The shorter way works only if the halfword before the final mark differs from it,
        // because the mark in the file then begins a run wherever the content matches. A length
        // below 4 has no such halfword, and an odd one does not divide into halfwords. Such
        // contents are compared at even offsets throughout.
        if (length < 4 || length % 2 != 0 || content[length - 1] != 0xFF ||
            content[length - 2] != 0xFF ||
            (content[length - 3] == 0xFF && content[length - 4] == 0xFF)) {
            return FindAtEvenOffsets(file, content);
        }
        std::vector<std::int64_t> found;
        for (const std::vector<std::uint32_t>& part : landmarks.endMarks) {
            for (const std::uint32_t mark : part) {
                // Keeps the unsigned subtraction below from wrapping when the content would begin
                // before the file. For 16 bytes of content, a mark at 14 gives place 0 and a mark
                // at 12 is passed over. The bytes compared end with the mark itself.
                if (mark + 2 < length) {
                    continue;
                }
                const std::size_t at = mark + 2 - length;
                if (std::memcmp(file.data() + at, content.data(), length) == 0) {
                    found.push_back(std::int64_t(at));
                }
            }
        }
        return found;
    }

    // Gives the first profile attempt that had a place and failed. A problem without an offset is
    // passed over, as there is nothing to compare with the scan's place.
    static std::optional<std::int64_t> failedProfileOffset(const TableFinding& finding)
    {
        for (const Attempt& attempt : finding.attempts) {
            if (attempt.source == PlaceSource::Profile && attempt.offset && !attempt.verified) {
                return attempt.offset;
            }
        }
        return std::nullopt;
    }

    const FileHandle& m_file;
    std::int64_t m_size;
    WholeFile& m_whole;
    LocatedTables& m_result;
    // Consulted by find() alone; scan() does not depend on it.
    bool m_preferProfile;
    // Refers to m_result.context, so changes that LocateTables() makes to the counts after
    // construction are seen by the next find() or scan().
    TableContext& m_context;
    const CodeFindings* m_code = nullptr;
};

// The deferred findings, no longer deferred.
std::vector<TableFinding*> takeDeferred(LocatedTables& located)
{
    // The pointers lead into located.all, which must not grow or shrink while they are in use. The
    // flags are cleared before the work is done, so a table that is not found is not scanned for
    // again.
    std::vector<TableFinding*> deferred;
    for (TableFinding& finding : located.all) {
        if (finding.deferred) {
            finding.deferred = false;
            deferred.push_back(&finding);
        }
    }
    return deferred;
}

} // namespace

std::string DescribeAttempt(const Attempt& attempt)
{
    switch (attempt.source) {
    case PlaceSource::Profile:
        // Without an offset the reason is a problem with the profile's entry and stands alone,
        // with no place and no verdict.
        if (!attempt.offset) {
            return attempt.reason;
        }
        return originOf(attempt) + " gives " + HexOffset(*attempt.offset) + ": " +
               verdictOf(attempt);
    case PlaceSource::HeaderPointer:
    case PlaceSource::PointerSlot:
        // A pointer that leads nowhere in the file has no offset; the verdict then carries the
        // reason from follow().
        return originOf(attempt) +
               (attempt.offset ? " points to " + HexOffset(*attempt.offset) : "") + ": " +
               verdictOf(attempt);
    case PlaceSource::StructureScan:
        // Tested first, because an ambiguous attempt has neither an offset nor a reason, and the
        // branch below would print an empty one.
        if (!attempt.alsoFound.empty()) {
            return "a scan also finds " + hexList(attempt.alsoFound) +
                   ": nothing says which one the game reads";
        }
        if (!attempt.offset) {
            return "a scan: " + attempt.reason;
        }
        return "a scan finds " + HexOffset(*attempt.offset) + ", referred to " +
               std::to_string(attempt.references) + " time" + (attempt.references == 1 ? "" : "s") +
               " (first from " + HexOffset(attempt.pointerAt.value_or(0)) +
               "): " + verdictOf(attempt);
    case PlaceSource::ContentSearch:
        if (!attempt.alsoFound.empty()) {
            return "a search finds " + hexList(attempt.alsoFound) +
                   ": nothing says which one the game reads";
        }
        if (!attempt.offset) {
            return "a search: " + attempt.reason;
        }
        return "a search finds " + HexOffset(*attempt.offset) + ": " + verdictOf(attempt);
    case PlaceSource::Routine:
        return originOf(attempt) + " reads " + HexOffset(attempt.offset.value_or(0)) + ": " +
               verdictOf(attempt);
    }
    return attempt.reason;
}

std::string TablePlace::readOnlyReason() const
{
    // An empty text tells the caller that the table may be written.
    if (writable()) {
        return {};
    }
    return TableName(kind) + " at " + HexOffset(offset) + " was found by its " +
           (way.source == PlaceSource::ContentSearch ? "content" : "shape") +
           " alone (no routine of the game was found reading it, and no profile gives it), so "
           "it is shown but not written; `quillane-tm locate ROM --write-profile FILE` makes its "
           "place the user's word";
}

std::string TablePlace::origin() const
{
    return originOf(way);
}

std::vector<std::string> TableFinding::tried() const
{
    std::vector<std::string> lines;
    for (const Attempt& attempt : attempts) {
        lines.push_back(DescribeAttempt(attempt));
    }
    // The line about a scan still to come follows the ways already tried. untried appears only
    // when there is nothing else to say, so it does not stand beside real attempts.
    if (deferred) {
        lines.emplace_back(RulesOf(kind).foundByContent() ? kDeferredSearch : kDeferredScan);
    }
    if (lines.empty() && !untried.empty()) {
        lines.push_back(untried);
    }
    return lines;
}

std::string TableFinding::problem() const
{
    // An empty text means that the table was found. Otherwise the ways tried are strung together
    // after the opening words, for instance "...was not found and verified; a scan: no place of
    // its shape that a pointer refers to".
    if (place) {
        return {};
    }
    std::string problem = TableName(kind) + " of " + rom.string() + " was not found and verified";
    const std::vector<std::string> lines = tried();
    if (lines.empty()) {
        problem += ": no profile gives its place";
    }
    for (const std::string& line : lines) {
        problem += "; " + line;
    }
    return problem;
}

// The steps build on one another. Game and profile decide the shapes, the findings must exist
// before the Locator, the counts from the code must be in the context before find(), and the scan
// comes after the other ways because it leaves out places inside tables already found.
LocatedTables LocateTables(const FileHandle& file, const std::filesystem::path& rom,
                           std::int64_t size, const std::string& gameCode, int revision,
                           const LocateOptions& options)
{
    LocatedTables result;
    result.game = IdentifyGame(gameCode, revision);
    // An unknown game has no layout revision of its own, so the revision passed in stands in for
    // it.
    const int layoutRevision = result.game ? result.game->layoutRevision : revision;
    // A profile named by the caller is taken without looking in the folders, and it is also
    // preferred further down.
    if (!options.profile.empty()) {
        result.profile = options.profile;
        CheckProfileRevision(options.profile, revision, layoutRevision);
    } else {
        const ProfileSearch search =
            FindProfile(options.profileFolders, gameCode, revision, layoutRevision);
        result.profile = search.profile;
        // A profile passed over, and what stands in for it.
        for (const std::string& passedOver : search.passedOver) {
            result.passedOverProfiles.push_back(
                passedOver + "; " +
                (search.profile.empty()
                     ? "no profile is used instead"
                     : "profile " + search.profile.string() + " is used instead"));
        }
        result.profileNotes = result.passedOverProfiles;
        if (search.profile.empty()) {
            std::string looked;
            // Joins the paths as "a", "a or b" or "a, b or c", depending on how many were looked
            // at.
            for (std::size_t i = 0; i < search.looked.size(); ++i) {
                looked += (i == 0                          ? ""
                           : i + 1 == search.looked.size() ? " or "
                                                           : ", ") +
                          search.looked[i].string();
            }
            result.noProfile = "no profile for game code " + gameCode + " at " + looked;
            // Goes to the front, ahead of the notes on profiles passed over.
            result.profileNotes.insert(result.profileNotes.begin(), result.noProfile);
        }
    }
    if (!result.profile.empty()) {
        result.profileValues = ReadProfile(result.profile);
        for (const std::string& problem : result.profileValues.problems) {
            result.profileNotes.push_back("profile " + result.profile.string() + ": " + problem);
        }
    }
    // The Locator's constructor and readHmMoves() index this list by TableKind, so it must be
    // complete, and in the order of the enum, before the Locator is made. It must not change its
    // length afterwards, because pointers into it are kept.
    for (const TableKind kind : AllTableKinds()) {
        TableFinding finding;
        finding.kind = kind;
        finding.rom = rom;
        result.all.push_back(std::move(finding));
    }
    // One read of the whole file, if any, for the search of the game's code and the scan alike.
    WholeFile whole(file, size);
    // A profile named in the options is preferred whatever it says; one found in a folder is
    // preferred only if it asks for it.
    Locator locator(file, size, whole, result,
                    !options.profile.empty() || result.profileValues.preferProfile);
    // The routines of the game that read each table, where the five games' facts know them.
    std::vector<FactTable> wanted;
    for (const TableKind kind : AllTableKinds()) {
        wanted.push_back(factTableOf(kind));
    }
    // An unknown game gives empty findings, so find() works for it by profile and pointer only.
    const CodeFindings code =
        result.game ? FindTablesThroughCode(file, size, whole, gameCode, revision, wanted)
                    : CodeFindings{};
    result.routinesSearched = code.searched;
    // The counts the game's code says come before any shape is verified: a hack's longer tables
    // are read at their full length.
    const GameCounts counts = CountsFromGame(file, size, code, result.context);
    // This is the object the Locator sees through its context, so the lines below change the
    // shapes that find() computes. A count that the profile gives is left alone.
    TableCounts& used = result.context.counts;
    const ProfileValues& values = result.profileValues;
    if (counts.moves && !values.nameCount) {
        used.moves = *counts.moves;
    }
    if (counts.species && !values.speciesCount) {
        used.species = *counts.species;
    }
    if (counts.tms && !values.tmCount) {
        // The code gives the TMs alone, while machines covers the HMs as well: with 8 for
        // kHmMachines, 50 TMs make 58 machines.
        used.machines = *counts.tms + kHmMachines;
    }
    // The code says where the HMs begin, also in a list whose length a profile gives.
    if (counts.tms && *counts.tms < used.machines) {
        used.tms = *counts.tms;
    }
    result.countSources = counts.sources;
    PassOverPlacesOfOtherCounts(result.profileValues, used, result.profileNotes);
    // The context was given the profile's values when the Locator was made. It gets them again so
    // that it agrees with the result after the call above, which may pass over places.
    result.context.profile = result.profileValues;
    locator.useCode(&code);
    for (TableFinding& finding : result.all) {
        const CodeFinding* read = code.of(factTableOf(finding.kind));
        // A table found by content is tried here only if a routine leads to it. Otherwise it has
        // no profile or pointer attempt, and the search is its one way.
        if (!RulesOf(finding.kind).foundByContent() || (read && !read->targets.empty())) {
            locator.find(finding);
        }
    }
    locator.useCode(nullptr);

    // A scan needs to know the game's text and layout; for any other code a profile must say.
    std::vector<TableFinding*> pending;
    // One table that cannot wait is enough to have the whole of pending scanned now, since the
    // file is read anyway. With nothing pending this stays true, and no scan is made merely to
    // compare a profile's place.
    bool mayWait = true;
    for (TableFinding& finding : result.all) {
        const TableRules& rules = RulesOf(finding.kind);
        // A table the rules call absent is not put in pending, and their text becomes the
        // explanation.
        if (std::string absence = rules.absence(locator.context()); !absence.empty()) {
            finding.untried = std::move(absence);
        } else if (!finding.place && result.game) {
            pending.push_back(&finding);
            mayWait = mayWait && rules.scanMayWait();
        }
    }
    if (mayWait) {
        // Only a few windows, the HMs' saves and the reports of how the tables were found need
        // them: the open is not made to read the whole file for them.
        for (TableFinding* finding : pending) {
            finding->deferred = true;
        }
    } else {
        locator.scan(pending);
    }
    // Comes after the scan because the comparison needs the place of the live table.
    for (TableFinding& finding : result.all) {
        locator.noteUnusedCopy(finding);
    }
    return result;
}

void LocateDeferredTables(const FileHandle& file, std::int64_t size, LocatedTables& located)
{
    const std::vector<TableFinding*> deferred = takeDeferred(located);
    // Tested before the file is read whole, so a call with nothing deferred costs next to nothing
    // and can be repeated.
    if (deferred.empty()) {
        return;
    }
    // Only the scan is left of the ways: profile and pointers were tried at open.
    WholeFile whole(file, size);
    // The new Locator takes up the context stored in located and adds its attempts and places to
    // the same findings, so the caller's object is updated in place.
    Locator(file, size, whole, located, false).scan(deferred);
}

void RefuseDeferredTables(LocatedTables& located, const std::string& reason)
{
    // Gives each deferred table a failed attempt in place of its flag. tried() then states the
    // reason instead of promising a scan, and hasDeferred() turns false.
    for (TableFinding* finding : takeDeferred(located)) {
        Attempt attempt;
        attempt.source = RulesOf(finding->kind).foundByContent() ? PlaceSource::ContentSearch
                                                                 : PlaceSource::StructureScan;
        attempt.reason = "not made: " + reason;
        finding->attempts.push_back(attempt);
    }
}

bool LocatedTables::hasDeferred() const
{
    return std::any_of(all.begin(), all.end(), [](const TableFinding& f) { return f.deferred; });
}

std::vector<std::string> LocatedTables::report() const
{
    std::vector<std::string> lines;
    const TableCounts& used = counts();
    // machines includes the HMs, so 58 machines with 50 TMs are reported as 8 HMs.
    lines.push_back("counts: " + std::to_string(used.moves) + " moves, " +
                    std::to_string(used.species) + " species, " + std::to_string(used.machines) +
                    " machines (" + std::to_string(used.tms) + " TMs, " +
                    std::to_string(used.machines - used.tms) + " HMs)");
    for (const std::string& source : countSources) {
        lines.push_back("  from: " + source);
    }
    for (const TableFinding& finding : all) {
        std::string line = TableName(finding.kind) + ": ";
        if (finding.place) {
            const TablePlace& place = *finding.place;
            line += std::to_string(place.offset) + " (" + HexOffset(place.offset) + "), " +
                    std::to_string(place.records) + " records of " +
                    std::to_string(place.recordBytes) + " bytes, found by " +
                    std::string(SourceName(place.source())) + " (" + place.origin() + ")";
        } else {
            line += "not found";
        }
        lines.push_back(line);
        if (finding.place) {
            for (const std::string& check : finding.place->checks) {
                lines.push_back("  passed: " + check);
            }
        }
        // The ways tried are listed for tables that were found too, so the report shows which ways
        // agreed with the place used and which were turned down.
        for (const std::string& attempt : finding.tried()) {
            lines.push_back("  tried: " + attempt);
        }
        for (const std::string& note : finding.notes) {
            lines.push_back("  note: " + note);
        }
    }
    return lines;
}

} // namespace rom
