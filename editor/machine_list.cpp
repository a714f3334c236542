#include "editor/machine_list.h"

#include "platform/ascii.h"
#include "rom/rom_error.h"
#include "rom/tmhm_compatibility.h"

namespace editor {

bool MoveMatches(const rom::MachineRow& row, std::string_view text)
{
    return text.empty() ||
           platform::asciiLower(row.moveName).find(platform::asciiLower(text)) != std::string::npos;
}

MachineSaveResult SaveMachineMove(rom::RomImage& rom, int machine, std::uint16_t move)
{
    const std::string label = rom::MachineLabel(machine);
    try {
        return {true, "Saved " + label + ": " + rom.setMachineMove(machine, move).describe() + "."};
    } catch (const rom::RomError& error) {
        return {false, label + " was not saved: " + std::string(error.what()) + "."};
    }
}

} // namespace editor
