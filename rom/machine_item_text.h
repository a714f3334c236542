#pragma once

// What the bag says of each TM/HM: the description its item points at (rom/item_table.h), and
// whether that is the move description of the move the machine teaches (rom/move_descriptions.h).
// When a machine is given another move, its item is pointed at the new move's description, so the
// bag tells what the machine teaches; the old text stays where it is.

#include "rom/rom_image.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rom {

struct MachineItemText {
    int machine = 0;
    // The file offset of the item's description pointer; nullopt without a verified item table.
    std::optional<std::int64_t> pointerAt;
    std::uint32_t pointer = 0;
    // The text, a line break as "\n"; nullopt with the reason in problem when it cannot be read.
    std::optional<std::string> text;
    // Whether it is the move description of the machine's move (nullopt: no such description
    // is known).
    std::optional<bool> describesMove;
    std::string problem;
};

// Every machine's item text as the ROM holds it now, TM01 first, one for each machine.
std::vector<MachineItemText> MachineItemTexts(const RomImage& rom);

// The game text at a GBA address of the file, up to its end mark; nullopt, with the reason, when
// it lies outside the file or does not end within a description's length.
std::optional<std::string> GameTextAt(const RomImage& rom, std::uint32_t address,
                                      std::string& problem);

// How a machine's item is pointed at a move's description: its pointer's four bytes now and
// wanted.
struct ItemTextChange {
    std::int64_t pointerAt = 0;
    std::array<std::uint8_t, 4> before{};
    std::array<std::uint8_t, 4> after{};
    // The text it pointed at, and whether that was the description of the machine's move (not a
    // text of the item's own).
    std::int64_t oldTextAt = 0;
    bool oldWasMoveDescription = false;
    std::int64_t newTextAt = 0;
};

// The change that points the machine's item at move's description, or nullopt with the reason
// it cannot be made: the tables are not found through the game's code or a profile, the move has
// no description, or the item's pointer cannot be read.
std::optional<ItemTextChange> PlanItemText(const RomImage& rom, int machine, std::uint16_t move,
                                           std::string& reason);

// What the save of a machine did to its item's description, in words, as the command line and
// the windows say it: "TM05's item text now describes TELEPORT (its description at 0x486123);
// the old move's description stays at 0x4860F1: wrote 2 bytes of ...", "TM05's item text
// already describes TELEPORT", or "TM05's item text was left: <why>". moveName names the new move.
std::string DescribeItemText(const MachineSaveReport& report, const std::string& label,
                             const std::string& moveName);

} // namespace rom
