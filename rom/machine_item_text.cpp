/*
 * Reads the bag text of each machine's item and plans how to point that item at another move's
 * description. MachineItemTexts serves display: it accepts whatever table readTable returns and
 * records a problem per machine. PlanItemText prepares a write, so it takes its tables through
 * trustedTable, which refuses places that may not be written. Both follow pointers with
 * GameTextAt, and neither changes the ROM. DescribeItemText puts the outcome of a finished save
 * into words.
 */
#include "rom/machine_item_text.h"

#include "rom/item_table.h"
#include "rom/literal_rule.h"
#include "rom/move_descriptions.h"
#include "rom/offset_text.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>

namespace rom {
namespace {

// Longer than any description of the games (four lines of a bag's or summary's box).
constexpr std::int64_t kLongestText = 400;

// Low byte first, the order the cartridge stores a pointer in: 0x08486123 becomes 23 61 48 08.
std::array<std::uint8_t, 4> bytesOf(std::uint32_t word)
{
    return {std::uint8_t(word), std::uint8_t(word >> 8), std::uint8_t(word >> 16),
            std::uint8_t(word >> 24)};
}

// A table's bytes, where the place may be written: found through the game's code, its pointer or
// the user's profile. A place found by its shape alone is only shown.
std::optional<std::vector<std::uint8_t>> trustedTable(const RomImage& rom, TableKind kind,
                                                      std::string& reason)
{
    const TableFinding& finding = rom.located()[kind];
    if (finding.deferred) {
        // A scan is not made for it: a place found by its shape alone is never written.
        reason = TableName(kind) + " was not found and verified where the game's code reads it";
        // Each failed attempt is added to the reason, so the user sees which ways to the table
        // were tried.
        for (const Attempt& attempt : finding.attempts) {
            reason += "; " + DescribeAttempt(attempt);
        }
        if (finding.attempts.empty()) {
            reason += ": no routine of the game that reads it was found";
        }
        reason += "; a place found by its shape alone is never written";
        return std::nullopt;
    }
    // A finding with no place at all passes this test; readTable below then supplies the reason.
    if (finding.place && !finding.place->writable()) {
        reason = finding.place->readOnlyReason();
        return std::nullopt;
    }
    std::string problem;
    std::optional<std::vector<std::uint8_t>> bytes = rom.readTable(kind, problem);
    if (!bytes) {
        reason = problem;
    }
    return bytes;
}

} // namespace

std::optional<std::string> GameTextAt(const RomImage& rom, std::uint32_t address,
                                      std::string& problem)
{
    const std::int64_t at = std::int64_t(address) - kRomAddressBase;
    const std::int64_t size = rom.identity().size;
    // The address range covers 32 MiB and a file may be shorter, so both tests are needed; the
    // first also rules out addresses below the cartridge, whose offset would be negative.
    if (!IsRomAddress(address) || at >= size) {
        problem = "its text at " + HexOffset(address) + " lies outside the file";
        return std::nullopt;
    }
    // Near the end of the file fewer bytes are read: with 100 left, 100 are asked for instead of
    // 400.
    const std::vector<std::uint8_t> bytes =
        rom.readTableBytes("the text", at, std::size_t(std::min(kLongestText, size - at)));
    const GameTextRecord record = DecodeRecord(bytes, rom.charset());
    // Without an end mark the bytes are probably not a text, so the part decoded so far is not
    // handed out.
    if (!record.terminated) {
        problem = "its text at " + HexOffset(at) + " does not end within " +
                  std::to_string(kLongestText) + " bytes";
        return std::nullopt;
    }
    return record.text;
}

std::vector<MachineItemText> MachineItemTexts(const RomImage& rom)
{
    std::vector<MachineItemText> texts(std::size_t(rom.machineCount()));
    // The numbers are filled in before anything can fail, so callers get one element per machine
    // even when the item table is unusable.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i].machine = int(i);
    }
    std::string problem;
    std::optional<std::vector<std::uint8_t>> items;
    // Items 289..346 are the retail games' TM01..HM08; a game with other machines keeps its own.
    if (rom.machineCount() != kMachineCount) {
        problem = "the items of a game with " + std::to_string(rom.machineCount()) +
                  " machines are not known";
    } else {
        items = rom.readTable(TableKind::Items, problem);
    }
    if (!items) {
        for (MachineItemText& text : texts) {
            text.problem = problem;
        }
        return texts;
    }
    std::string descriptionsProblem;
    // This table is optional here: without it the texts are still read and describesMove stays
    // nullopt, which means unknown, not false.
    const std::optional<std::vector<std::uint8_t>> descriptions =
        rom.readTable(TableKind::MoveDescriptions, descriptionsProblem);
    // Relies on a successful readTable implying that the item table has a place.
    const std::int64_t table = rom.located().items().place->offset;
    for (MachineItemText& text : texts) {
        const std::optional<int> item = MachineItem(text.machine);
        const std::optional<std::uint32_t> pointer =
            item ? ItemDescriptionPointer(*items, *item) : std::nullopt;
        if (!pointer) {
            text.problem = MachineLabel(text.machine) + " has no item in the item table";
            continue;
        }
        // The file offset of the pointer field itself, inside the item's record, not of the text
        // it leads to.
        text.pointerAt = table + std::int64_t(*item) * kItemRecordBytes + kItemDescriptionAt;
        text.pointer = *pointer;
        // GameTextAt fills in the problem on failure; pointer and pointerAt stay set, so an
        // unreadable text still shows where it was expected.
        text.text = GameTextAt(rom, *pointer, text.problem);
        if (descriptions) {
            const std::uint16_t move = rom.machineMove(text.machine);
            const std::optional<std::uint32_t> description =
                MoveDescriptionPointer(*descriptions, move);
            if (description) {
                // Addresses are compared, not characters: an identical text stored elsewhere
                // counts as the item's own.
                text.describesMove = *description == *pointer;
            }
        }
    }
    return texts;
}

// The checks that need no table come first, then both tables, then the new text. Each failure sets
// reason and returns before a change is built, so a returned change is complete.
std::optional<ItemTextChange> PlanItemText(const RomImage& rom, int machine, std::uint16_t move,
                                           std::string& reason)
{
    const std::optional<int> item = MachineItem(machine);
    if (rom.machineCount() != kMachineCount) {
        reason = "the items of a game with " + std::to_string(rom.machineCount()) +
                 " machines are not known";
        return std::nullopt;
    }
    if (!item) {
        reason = MachineLabel(machine) + " has no item in the item table";
        return std::nullopt;
    }
    // Descriptions start at move 1, so move 0 has no entry to point at; testing it here gives a
    // clearer reason than the table lookup would.
    if (move == 0) {
        reason = "move 0 (none) has no description";
        return std::nullopt;
    }
    const std::optional<std::vector<std::uint8_t>> items =
        trustedTable(rom, TableKind::Items, reason);
    if (!items) {
        return std::nullopt;
    }
    const std::optional<std::vector<std::uint8_t>> descriptions =
        trustedTable(rom, TableKind::MoveDescriptions, reason);
    if (!descriptions) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> wanted = MoveDescriptionPointer(*descriptions, move);
    if (!wanted) {
        reason = "move " + std::to_string(move) + " has no entry in " +
                 TableName(TableKind::MoveDescriptions);
        return std::nullopt;
    }
    std::string textProblem;
    // Only readability matters here, and the text is dropped: the item must not be pointed at
    // something that lies outside the file or has no end mark.
    if (!GameTextAt(rom, *wanted, textProblem)) {
        reason = "move " + std::to_string(move) + "'s description cannot be used: " + textProblem;
        return std::nullopt;
    }
    const std::optional<std::uint32_t> now = ItemDescriptionPointer(*items, *item);
    if (!now) {
        reason = MachineLabel(machine) + " has no item in the item table";
        return std::nullopt;
    }
    ItemTextChange change;
    change.pointerAt = rom.located().items().place->offset +
                       std::int64_t(*item) * kItemRecordBytes + kItemDescriptionAt;
    // before and after are equal when the item already points at the wanted text; that is not
    // refused here.
    change.before = bytesOf(*now);
    change.after = bytesOf(*wanted);
    change.oldTextAt = std::int64_t(*now) - kRomAddressBase;
    change.newTextAt = std::int64_t(*wanted) - kRomAddressBase;
    // The comparison uses the move that rom gives for the machine now, so the plan has to be made
    // while rom still holds the old move. Otherwise the old text would be measured against the new
    // move's description.
    const std::optional<std::uint32_t> oldDescription =
        MoveDescriptionPointer(*descriptions, rom.machineMove(machine));
    change.oldWasMoveDescription = oldDescription && *oldDescription == *now;
    return change;
}

// Three outcomes are told apart: no itemText means the pointer was left, with the reason; an
// itemText without changes means it already held the wanted address; otherwise the new and old
// text offsets are given, followed by the save's own account.
std::string DescribeItemText(const MachineSaveReport& report, const std::string& label,
                             const std::string& moveName)
{
    if (!report.itemText) {
        return label + "'s item text was left: " + report.itemTextLeft;
    }
    if (report.itemText->changes.empty()) {
        return label + "'s item text already describes " + moveName;
    }
    std::string note = label + "'s item text now describes " + moveName + " (its description at " +
                       HexOffset(report.itemTextAt) + ")";
    note += report.oldItemTextOwn
                ? "; the item's own text stays at " + HexOffset(report.oldItemTextAt) +
                      ", no longer shown"
                : "; the old move's description stays at " + HexOffset(report.oldItemTextAt);
    return note + ": " + report.itemText->describe();
}

} // namespace rom
