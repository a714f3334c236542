/*
 * Recognises the table of move-description addresses and looks up single entries in it. Rules
 * supplies the table's shape, a place from the user's profile, a quick test for candidate places
 * and a full check of the bytes. The table has no signature of its own, so both tests rest on its
 * entries being cartridge addresses that mostly differ. MoveDescriptionPointer works on bytes
 * already read and tests only the index, not the address it returns.
 */
#include "rom/move_descriptions.h"

#include "rom/literal_rule.h"

#include <algorithm>
#include <set>

namespace rom {
namespace {

std::uint32_t wordAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// Holds no state: whatever depends on the game or profile arrives as an argument, so one shared
// object serves every ROM.
class Rules final : public TableRules {
public:
    TableKind kind() const override { return TableKind::MoveDescriptions; }
    std::string_view name() const override { return "the move-description table"; }
    // Only the TM/HM items' texts need it: the open is not made to read the whole file for it.
    bool scanMayWait() const override { return true; }
    // Many lists of addresses have its shape; two are no answer.
    bool scanNeedsOnePlace() const override { return true; }

    // One address for each listed move, move 1 first.
    TableShape shape(const TableContext& context) const override
    {
        // Move 0 has no record, so 354 moves take 354 * 4 = 1416 bytes.
        return {4, std::int32_t(context.counts.moves), 0};
    }
    ProfilePlace profilePlace(const ProfileValues& values, const TableShape&) const override
    {
        if (!values.moveDescriptionsOffset) {
            return {std::nullopt, 0, values.moveDescriptionsOffsetProblem};
        }
        // The profile's offset is already that of move 1's entry, the table's first, so it is used
        // unchanged.
        return {values.moveDescriptionsOffset->value, values.moveDescriptionsOffset->line, {}};
    }
    std::string absence(const TableContext& context) const override
    {
        if (!context.game) {
            return "no move-description table is known for a game code none of the five games "
                   "has";
        }
        return {};
    }
    // A cheap filter before the full check: the first four words must be aligned, different
    // cartridge addresses.
    bool quickLook(const TableContext&, const TableShape& shape,
                   std::span<const std::uint8_t> bytes, std::int64_t at) const override
    {
        constexpr std::size_t kLooked = 4;
        if (at % 4 != 0 || shape.records < std::int32_t(kLooked) || bytes.size() < 4 * kLooked) {
            return false;
        }
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i < kLooked; ++i) {
            const std::uint32_t address = wordAt(bytes, 4 * i);
            if (!IsRomAddress(address) || !seen.insert(address).second) {
                return false;
            }
        }
        return true;
    }
    CheckResult check(const TableContext&, const TableShape& shape,
                      std::span<const std::uint8_t> bytes, bool strict) const override
    {
        const std::size_t moves = std::size_t(shape.records);
        // The size must match exactly, because the loop below reads four bytes for every move.
        if (moves == 0 || bytes.size() != 4 * moves) {
            return CheckResult::Fail("it holds no address for every move");
        }
        std::set<std::uint32_t> distinct;
        std::size_t outside = 0;
        for (std::size_t m = 0; m < moves; ++m) {
            const std::uint32_t address = wordAt(bytes, 4 * m);
            if (IsRomAddress(address)) {
                distinct.insert(address);
            } else {
                ++outside;
            }
        }
        // A hack's own edits may leave a few; the game's own table has none.
        if (outside > (strict ? 0 : moves / 50)) {
            return CheckResult::Fail(std::to_string(outside) + " of its " + std::to_string(moves) +
                                     " entries hold no cartridge address");
        }
        // At least nine in ten must differ: of 354 moves, 319 distinct addresses pass and 318
        // fail. Entries outside the cartridge are not in the set, so they count against this share
        // too.
        if (distinct.size() * 10 < moves * 9) {
            return CheckResult::Fail("only " + std::to_string(distinct.size()) + " of its " +
                                     std::to_string(moves) + " addresses differ");
        }
        return CheckResult::Pass(
            {outside == 0 ? "all " + std::to_string(moves) +
                                " moves' descriptions lie in the "
                                "cartridge"
                          : std::to_string(outside) + " moves' entries hold no cartridge address",
             std::to_string(distinct.size()) + " of its addresses differ"});
    }
};

} // namespace

// The object is built on the first call and lives until the program ends, so the reference may be
// kept.
const TableRules& MoveDescriptionsSpec()
{
    static const Rules rules;
    return rules;
}

std::optional<std::uint32_t> MoveDescriptionPointer(std::span<const std::uint8_t> table, int move)
{
    // For move 0 this wraps to a huge number, but the test of move comes first and the value is
    // not used. Move 33 is at byte 128.
    const std::size_t at = 4 * std::size_t(move - 1);
    if (move < 1 || at + 4 > table.size()) {
        return std::nullopt;
    }
    return wordAt(table, at);
}

} // namespace rom
