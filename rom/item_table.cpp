/*
 * Recognises the item table by the id that each record stores about itself, and reads description
 * addresses out of it. quickLook is a cheap filter on the first three records; check then goes
 * through the whole table and asks more of the TM/HM records than of the rest. ItemCountOf
 * supplies the record count through shape, and both tests rely on it. MachineItem and
 * ItemDescriptionPointer together lead from a machine to the address of its text.
 */
#include "rom/item_table.h"

#include "rom/literal_rule.h"
#include "rom/tmhm_compatibility.h"

namespace rom {
namespace {

// Little-endian: 00 10 3D 08 gives 0x083D1000. Each byte is widened before its shift, since a high
// byte moved up by 24 could overflow a signed int. There is no bounds check, so four bytes must
// exist at the given index.
std::uint32_t wordAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// Reads without a bounds check; quickLook and check both test the size of the bytes first.
std::uint16_t idAt(std::span<const std::uint8_t> bytes, int item)
{
    const std::size_t at = std::size_t(item) * kItemRecordBytes + kItemIdAt;
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// What a TM/HM item's record must hold: its own id, a name that ends within its 14 bytes, and a
// description in the cartridge.
std::string machineItemFault(std::span<const std::uint8_t> bytes, int item)
{
    const std::size_t record = std::size_t(item) * kItemRecordBytes;
    // MachineLabel counts from 0, so item 289 is passed as machine 0.
    const std::string which =
        "item " + std::to_string(item) + " (" + MachineLabel(item - kFirstMachineItem) + ")";
    if (idAt(bytes, item) != item) {
        return which + " holds the id " + std::to_string(idAt(bytes, item));
    }
    bool ended = false;
    // The loop stops at the first 0xFF; an end mark in the last of the 14 bytes still counts.
    for (int i = 0; i < kItemNameBytes && !ended; ++i) {
        ended = bytes[record + std::size_t(i)] == 0xFF;
    }
    if (!ended) {
        return which + " has a name that does not end within its 14 bytes";
    }
    if (!IsRomAddress(wordAt(bytes, record + kItemDescriptionAt))) {
        return which + "'s description pointer holds no cartridge address";
    }
    // An empty text means that the record passed.
    return {};
}

class Rules final : public TableRules {
public:
    TableKind kind() const override { return TableKind::Items; }
    std::string_view name() const override { return "the item table"; }
    // Only the TM/HM items' texts need it: the open is not made to read the whole file for it.
    bool scanMayWait() const override { return true; }
    bool scanNeedsOnePlace() const override { return true; }

    TableShape shape(const TableContext& context) const override
    {
        // Without a known game the count is 0, which quickLook and check both refuse.
        const int items = context.game ? ItemCountOf(context.game->game) : 0;
        return {kItemRecordBytes, std::int32_t(items), 0};
    }
    ProfilePlace profilePlace(const ProfileValues& values, const TableShape&) const override
    {
        if (!values.itemsOffset) {
            // With no offset in the profile, the problem noted there is handed on, so it can be
            // reported in place of an offset.
            return {std::nullopt, 0, values.itemsOffsetProblem};
        }
        return {values.itemsOffset->value, values.itemsOffset->line, {}};
    }
    std::optional<PointerWay> pointer(const TableContext& context) const override
    {
        // Ruby and Sapphire have no header block, so they offer no pointer to follow.
        if (!context.game || !context.game->hasHeaderBlock()) {
            return std::nullopt;
        }
        return PointerWay{kItemTablePointerAt, PlaceSource::HeaderPointer};
    }
    std::string absence(const TableContext& context) const override
    {
        if (!context.game) {
            return "no item table is known for a game code none of the five games has";
        }
        if (context.japanese()) {
            return "the item records of the Japanese games are not known";
        }
        return {};
    }
    // Items 0, 1 and 2 carry their own ids.
    bool quickLook(const TableContext&, const TableShape& shape,
                   std::span<const std::uint8_t> bytes, std::int64_t at) const override
    {
        if (at % 4 != 0 || shape.records < 3 || bytes.size() < std::size_t(3 * kItemRecordBytes)) {
            return false;
        }
        // Three ids are compared because zeros alone would satisfy item 0; the 1 and the 2 rule
        // out blank space.
        return idAt(bytes, 0) == 0 && idAt(bytes, 1) == 1 && idAt(bytes, 2) == 2;
    }
    CheckResult check(const TableContext&, const TableShape& shape,
                      std::span<const std::uint8_t> bytes, bool strict) const override
    {
        const int items = shape.records;
        const int lastMachineItem = kFirstMachineItem + kMachineCount - 1;
        // The last machine item is 346, so at least 347 records are needed. Requiring the exact
        // size keeps every later read within bytes.
        if (items <= lastMachineItem ||
            bytes.size() != std::size_t(items) * std::size_t(kItemRecordBytes)) {
            return CheckResult::Fail("it holds no record for every TM/HM item");
        }
        if (idAt(bytes, 0) != 0) {
            return CheckResult::Fail("item 0 holds the id " + std::to_string(idAt(bytes, 0)));
        }
        for (int item = kFirstMachineItem; item <= lastMachineItem; ++item) {
            if (const std::string fault = machineItemFault(bytes, item); !fault.empty()) {
                return CheckResult::Fail(fault);
            }
        }
        // Unused slots hold id 0; any other id is another record's.
        int foreign = 0;
        for (int item = 1; item < items; ++item) {
            const std::uint16_t id = idAt(bytes, item);
            foreign += id != item && id != 0 ? 1 : 0;
        }
        // A strict check allows no foreign id. Otherwise a twentieth is tolerated, rounded down:
        // 377 / 20 = 18 for Emerald, so 18 pass and 19 fail.
        if (foreign > (strict ? 0 : items / 20)) {
            return CheckResult::Fail(std::to_string(foreign) + " of its " + std::to_string(items) +
                                     " items hold another item's id");
        }
        std::vector<std::string> checks = {
            "items 289..346 (TM01..HM08) hold their own ids, a name and a description pointer",
            "every item holds its own id or 0"};
        if (foreign > 0) {
            // Replaces the last line, which would no longer be true once some foreign ids were
            // tolerated.
            checks.back() = std::to_string(foreign) + " items hold another item's id";
        }
        return CheckResult::Pass(std::move(checks));
    }
};

} // namespace

const TableRules& ItemTableSpec()
{
    static const Rules rules;
    return rules;
}

// The count includes item 0, so Emerald's highest item number is 376.
int ItemCountOf(Game game)
{
    switch (game) {
    case Game::Ruby:
    case Game::Sapphire:
        return 349;
    case Game::FireRed:
    case Game::LeafGreen:
        return 375;
    case Game::Emerald:
        return 377;
    }
    return 0;
}

// Machines count from 0 with the TMs first: 0 gives item 289 (TM01) and 57 gives 346 (HM08).
std::optional<int> MachineItem(int machine)
{
    if (machine < 0 || machine >= kMachineCount) {
        return std::nullopt;
    }
    return kFirstMachineItem + machine;
}

std::optional<std::uint32_t> ItemDescriptionPointer(std::span<const std::uint8_t> table, int item)
{
    // A negative item wraps to a huge unsigned value here, which is harmless because the next test
    // rejects it before the result is used.
    const std::size_t at = std::size_t(item) * kItemRecordBytes + kItemDescriptionAt;
    if (item < 0 || at + 4 > table.size()) {
        return std::nullopt;
    }
    // This is the GBA address as stored; whether it lies in the cartridge is left to the caller.
    return wordAt(table, at);
}

} // namespace rom
