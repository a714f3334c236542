/*
 * Describes the TM/HM list to the shared table code and checks and decodes its bytes. TmListSpec
 * hands out one stateless rules object, which gives the list's size, the places where a profile or
 * the game's facts put it, and the tests its bytes must pass. The full test is CheckTmListBytes,
 * which can also be called without the rules object. DecodeTmList turns bytes into move numbers
 * without judging them, and HmEntriesOf builds on it to pick out the HM part, where it accepts no
 * empty entry. Failures come back as a reason in words, not as exceptions.
 */
#include "rom/tm_list.h"

#include "rom/offset_text.h"
#include "rom/tmhm_compatibility.h"

namespace rom {
namespace {

// The entries that may hold no move number at a place a profile or pointer gives.
constexpr int kBadEntriesAllowed = 8;

// Reads one little-endian entry; the caller makes sure that two bytes are there.
std::uint16_t halfWord(const std::uint8_t* bytes)
{
    return std::uint16_t(bytes[0] | bytes[1] << 8);
}

class Rules final : public TableRules {
public:
    TableKind kind() const override { return TableKind::TmList; }
    std::string_view name() const override { return "the TM table"; }
    bool scanNeedsOnePlace() const override { return true; }

    TableShape shape(const TableContext& context) const override
    {
        const ProfileValues& values = context.profile;
        // Two bytes an entry. A count given by the profile wins over the one in the context.
        return {2,
                values.tmCount ? std::int32_t(values.tmCount->value)
                               : std::int32_t(context.counts.machines),
                0};
    }
    ProfilePlace profilePlace(const ProfileValues& values, const TableShape&) const override
    {
        // Without an offset the profile's own problem text is passed on, so that the reason for
        // the lack is not lost.
        if (!values.tmOffset) {
            return {std::nullopt, 0, values.tmOffsetProblem};
        }
        return {values.tmOffset->value, values.tmOffset->line, {}};
    }
    std::optional<PointerWay> pointer(const TableContext& context) const override
    {
        // The facts may be absent as a whole or lack just this entry, and both mean that no
        // pointer is known. What is returned is the place of the pointer, not of the list it
        // points to.
        if (!context.facts || !context.facts->tmListPointerAt) {
            return std::nullopt;
        }
        return PointerWay{*context.facts->tmListPointerAt, PlaceSource::PointerSlot};
    }
    std::optional<std::int64_t> unusedCopy(const TableContext& context) const override
    {
        return context.facts ? context.facts->tmListUnusedCopy : std::nullopt;
    }
    // Compares entry by entry and gives a sentence for the user, or an empty string when no
    // compared entry differs.
    std::string copyNote(std::span<const std::uint8_t> live, std::span<const std::uint8_t> other,
                         std::int64_t copyAt) const override
    {
        int differing = 0;
        int first = -1;
        // 2 * e + 1 is the entry's second byte, so the loop ends at the last entry that is whole
        // in both spans; a longer tail of either one is not compared.
        for (std::size_t e = 0; 2 * e + 1 < live.size() && 2 * e + 1 < other.size(); ++e) {
            if (halfWord(&live[2 * e]) != halfWord(&other[2 * e])) {
                first = first < 0 ? int(e) : first;
                ++differing;
            }
        }
        if (differing == 0) {
            return {};
        }
        // Reached with at least one difference, so first is no longer -1 and can be used as an
        // index.
        return "the game's unused copy of the TM/HM list at " + HexOffset(copyAt) +
               " differs from the live one in " + std::to_string(differing) + " entr" +
               (differing == 1 ? "y" : "ies") + " (first " + MachineLabel(first) + ": " +
               std::to_string(halfWord(&other[std::size_t(2 * first)])) + " there, " +
               std::to_string(halfWord(&live[std::size_t(2 * first)])) +
               " here); nothing the game reads refers to it, so it is not edited";
    }
    // A cheap look at the first two entries, which needs 4 bytes. It refuses a 0 in either of
    // them, whereas check lets some zeros through.
    bool quickLook(const TableContext& context, const TableShape&,
                   std::span<const std::uint8_t> bytes, std::int64_t at) const override
    {
        const int first = halfWord(bytes.data());
        const int second = halfWord(bytes.data() + 2);
        const int moves = context.counts.moves;
        return at % 2 == 0 && first >= 1 && first <= moves && second >= 1 && second <= moves;
    }
    CheckResult check(const TableContext& context, const TableShape&,
                      std::span<const std::uint8_t> bytes, bool strict) const override
    {
        std::string reason;
        std::optional<std::vector<std::string>> checks =
            CheckTmListBytes(bytes, context.counts.moves, strict, reason);
        return checks ? CheckResult::Pass(std::move(*checks)) : CheckResult::Fail(reason);
    }
};

} // namespace

// The object is made on the first call and lives until the program ends, so callers may keep the
// reference.
const TableRules& TmListSpec()
{
    static const Rules rules;
    return rules;
}

// Strict allows no entry above moveCount and at most two zeros. Otherwise up to kBadEntriesAllowed
// entries may be too high and zeros are not limited. The reason is written on failure and left
// alone on success.
std::optional<std::vector<std::string>> CheckTmListBytes(std::span<const std::uint8_t> bytes,
                                                         int moveCount, bool strict,
                                                         std::string& reason)
{
    // An odd last byte is dropped by the division and not checked.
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
    // With 58 entries of which 3 are too high, strict fails, while the loose check passes and
    // reports 55 of 58. With 9 too high both fail.
    const bool fails = strict ? outside > 0 || zero > 2 : outside > kBadEntriesAllowed;
    // An empty list has no bad entry and would pass the counts above, so it is refused here.
    if (fails || entries == 0) {
        reason = outside > 0 ? std::to_string(outside) + " of its " + std::to_string(entries) +
                                   " entries (the first entry " + std::to_string(firstOutside + 1) +
                                   ") hold no move number from 0 to " + std::to_string(moveCount)
                             : std::to_string(zero) + " of its entries hold no move";
        return std::nullopt;
    }
    // The second wording can come up in the loose check alone, as strict has already failed on any
    // entry outside. Entries are counted from 1 in the text and from 0 in the code.
    return std::vector<std::string>{
        outside == 0 ? "all " + std::to_string(entries) + " entries are move numbers from 0 to " +
                           std::to_string(moveCount)
                     : std::to_string(entries - outside) + " of " + std::to_string(entries) +
                           " entries are move numbers from 0 to " + std::to_string(moveCount) +
                           " (entry " + std::to_string(firstOutside + 1) + " is not)"};
}

// Stopping at at + 1 leaves out an odd last byte instead of reading past the end.
std::vector<std::uint16_t> DecodeTmList(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint16_t> moves;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        moves.push_back(halfWord(&bytes[at]));
    }
    return moves;
}

// Needs the list from its first TM on, because the HMs are found by counting past set.tms entries.
std::optional<std::vector<std::uint16_t>> HmEntriesOf(std::span<const std::uint8_t> list,
                                                      int moveCount, std::string& reason,
                                                      const MachineSet& set)
{
    const std::vector<std::uint16_t> entries = DecodeTmList(list);
    // A list longer than the set is accepted and its extra entries are ignored; a shorter one
    // would make the range copied below run past its end.
    if (entries.size() < std::size_t(set.count()) || set.hms != kHmMachines) {
        reason = "the TM/HM list holds " + std::to_string(entries.size()) + " entries, not the " +
                 std::to_string(set.count()) + " of " + std::to_string(set.tms) + " TMs and " +
                 std::to_string(kHmMachines) + " HMs";
        return std::nullopt;
    }
    // With 50 TMs and 8 HMs this copies entries 50 to 57.
    std::vector<std::uint16_t> hms(entries.begin() + set.tms, entries.begin() + set.count());
    for (int i = 0; i < set.hms; ++i) {
        const std::uint16_t move = hms[std::size_t(i)];
        // Zero is refused here, although CheckTmListBytes may let it pass: each HM has to have a
        // real move.
        if (move < 1 || move > moveCount) {
            reason = "the HM entries of the TM/HM list hold " + std::to_string(move) + " for " +
                     MachineLabel(set.tms + i, set) + ", no move of 1.." +
                     std::to_string(moveCount);
            return std::nullopt;
        }
    }
    return hms;
}

} // namespace rom
