#pragma once

// What the All TMs window does with the machines' rows (rom/machine_rows.h): find a move by part
// of its name, and give a machine another move through the ROM object, with one message.

#include "rom/machine_rows.h"
#include "rom/rom_image.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

// Whether a row's move name holds the text, without regard to ASCII case (the empty text matches).
bool MoveMatches(const rom::MachineRow& row, std::string_view text);

struct MachineSaveResult {
    bool saved = false;
    std::string message;
};

// Makes the machine teach move (RomImage::setMachineMove: an HM's HM move list entry with it).
// One message says what was written or why nothing was.
MachineSaveResult SaveMachineMove(rom::RomImage& rom, int machine, std::uint16_t move);

} // namespace editor
