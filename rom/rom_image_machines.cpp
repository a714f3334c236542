// The machine model: TM01..TM50 and HM01..HM08 are one entry each of the TM/HM list the game
// reads; an HM's entry also stands in FireRed's and LeafGreen's HM move list, which the game
// reads to refuse forgetting an HM move, so the two change together.

#include "rom/hm_moves.h"
#include "rom/machine_item_text.h"
#include "rom/offset_text.h"
#include "rom/rom_image.h"
#include "rom/tm_list.h"
#include "rom/tmhm_compatibility.h"

#include <array>
#include <cerrno>
#include <cstdio>

namespace rom {
namespace {

std::string bytePair(std::uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", value & 0xFF, value >> 8);
    return text;
}

} // namespace

std::string MachineSaveReport::describeEntry() const
{
    std::string text = "wrote " + bytePair(after) + " at " + HexOffset(offset) + " in " +
                       rom.string() + " (it held " + bytePair(before) + ")";
    if (hmMoveList) {
        text += "; " + hmMoveList->describe();
    } else if (hm) {
        text += "; the HM move list was not changed: " + hmMoveListProblem;
    }
    return text;
}

std::string MachineSaveReport::describe() const
{
    std::string text = describeEntry();
    if (itemText) {
        text += "; " + itemText->describe();
    } else {
        text += "; its item text was left: " + itemTextLeft;
    }
    return text;
}

int RomImage::machineCount() const
{
    return m_tm ? m_tm->records : 0;
}

std::uint16_t RomImage::machineMove(int machine) const
{
    if (!m_tm) {
        throw RomError("no TM table to read: " + m_tmProblem);
    }
    if (machine < 0 || machine >= m_tm->records) {
        throw RomError("the TM table has no entry " + std::to_string(machine));
    }
    const std::int64_t offset = m_tm->offset + 2 * std::int64_t(machine);
    const std::vector<std::uint8_t> bytes =
        readTableBytes("the entry of " + MachineLabel(machine, machineSet()), offset, 2);
    return DecodeTmList(bytes).front();
}

std::optional<int> RomImage::machineAt(std::int64_t offset) const
{
    if (!m_tm || offset < m_tm->offset || (offset - m_tm->offset) % 2 != 0) {
        return std::nullopt;
    }
    const std::int64_t index = (offset - m_tm->offset) / 2;
    return index < m_tm->records ? std::optional<int>(int(index)) : std::nullopt;
}

MachineSaveReport RomImage::setMachineMove(int machine, std::uint16_t move,
                                           MachineSaveOptions options)
{
    if (!m_tm) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "the ROM is open for reading only: " + m_tmProblem);
    }
    if (machine < 0 || machine >= m_tm->records) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "the TM table has no entry " + std::to_string(machine));
    }
    const int moves = m_located.counts().moves;
    const MachineSet set = machineSet();
    const bool hm = IsHm(machine, set);
    if (move > moves || (hm && move == 0)) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "move " + std::to_string(move) + " is not one of " + (hm ? "1" : "0") +
                            ".." + std::to_string(moves) + "; nothing was written");
    }
    MachineSaveReport report;
    report.rom = m_path;
    report.machine = machine;
    report.hm = hm;
    report.offset = m_tm->offset + 2 * std::int64_t(machine);
    report.after = move;
    const std::string label = MachineLabel(machine, set);
    const std::string name = "the entry of " + label;
    std::array<std::uint8_t, 2> before{};
    errno = 0;
    if (m_file.readAt(report.offset, before.data(), before.size()) != 2) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "cannot read " + name + " at " + HexOffset(report.offset) +
                            " before writing it; nothing was written");
    }
    report.before = std::uint16_t(before[0] | before[1] << 8);
    // An HM's list is looked for before anything is written, so that the two change together.
    std::optional<std::vector<std::uint8_t>> list;
    std::vector<std::uint16_t> hmMovesBefore;
    if (hm) {
        locateDeferredTables();
        list = readTable(TableKind::HmMoveList, report.hmMoveListProblem);
        hmMovesBefore = m_located.context.hmMoves;
    }
    // The item's new pointer is made before anything is written, as the HM move list is looked
    // for, so that a table that cannot be used leaves the item and says why.
    std::optional<ItemTextChange> itemText;
    if (options.keepItemText) {
        report.itemTextKept = true;
        report.itemTextLeft = "kept as it was, as asked";
    } else if (move == report.before) {
        report.itemTextLeft = "the machine teaches that move already";
    } else {
        itemText = PlanItemText(*this, machine, move, report.itemTextLeft);
    }
    // Both bytes are written, with one pwrite, whether or not each changes.
    const std::array<ByteChange, 2> changes = {ByteChange{0, before[0], std::uint8_t(move & 0xFF)},
                                               ByteChange{1, before[1], std::uint8_t(move >> 8)}};
    // The machine's entry, an HM's HM move list entry and its item's description pointer are one
    // save, one entry in the journal of saves: each place is checked before any is written.
    std::vector<SavePart> parts{{name, report.offset, before, changes, label}};
    std::vector<ByteChange> listChanges;
    if (list) {
        std::vector<std::uint16_t> wanted = hmMovesBefore;
        wanted[std::size_t(machine - set.tms)] = move;
        listChanges = HmMoveListChanges(*list, wanted);
        parts.push_back({TableName(TableKind::HmMoveList),
                         m_located.hmMoveList().place->offset,
                         *list,
                         listChanges,
                         {}});
    }
    std::vector<ByteChange> itemChanges;
    if (itemText) {
        for (std::size_t i = 0; i < itemText->before.size(); ++i) {
            if (itemText->before[i] != itemText->after[i]) {
                itemChanges.push_back({std::int64_t(i), itemText->before[i], itemText->after[i]});
            }
        }
        const std::string itemName = "the description pointer of " + label + "'s item";
        parts.push_back({itemName, itemText->pointerAt, itemText->before, itemChanges, {}});
    }
    // "the entry of HM03 at 0x45A874, the HM move list and the description pointer of HM03's
    // item"
    std::string journalName;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        journalName += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k].named();
    }
    // The journal keeps what the save's message says.
    auto adopt = [&](MachineSaveReport& into, std::span<const TableSaveReport> reports) {
        if (list) {
            into.hmMoveList = reports[1];
        }
        if (itemText) {
            into.itemText = reports.back();
            into.itemTextAt = itemText->newTextAt;
            into.oldItemTextAt = itemText->oldTextAt;
            into.oldItemTextOwn = !itemText->oldWasMoveDescription;
        }
    };
    const std::vector<TableSaveReport> reports =
        writeParts(parts, journalName, [&](std::span<const TableSaveReport> written) {
            MachineSaveReport whole = report;
            adopt(whole, written);
            return whole.describe();
        });
    adopt(report, reports);
    return report;
}

} // namespace rom
