#include "editor/machine_list.h"

#include "platform/ascii.h"
#include "rom/rom_error.h"
#include "rom/tmhm_compatibility.h"

namespace editor {
namespace {

rom::RomImage& romOf(Session& session)
{
    if (session.rom() == nullptr) {
        throw rom::RomError("no ROM is open");
    }
    return *session.rom();
}

} // namespace

MachinesEditor::MachinesEditor(Session& session)
    : m_session(session), m_moveNames(romOf(session).moveNameList())
{
}

std::vector<rom::MachineRow> MachinesEditor::rows() const
{
    const rom::RomImage* rom = m_session.rom();
    if (rom == nullptr) {
        return {};
    }
    rom::LearnerTables* tables = m_session.learnerTables();
    const std::vector<rom::BattleMove>* battle =
        tables != nullptr && tables->battleMoves() ? &*tables->battleMoves() : nullptr;
    return rom::MachineRows(*rom, m_moveNames, battle, m_session.machineMovesAtOpen());
}

std::string MachinesEditor::battleMovesProblem() const
{
    rom::LearnerTables* tables = m_session.learnerTables();
    if (tables == nullptr) {
        return m_session.learnerTablesProblem();
    }
    return tables->battleMoves() ? std::string() : tables->battleMovesProblem();
}

bool MachinesEditor::matches(const rom::MachineRow& row, std::string_view text)
{
    return text.empty() ||
           platform::asciiLower(row.moveName).find(platform::asciiLower(text)) != std::string::npos;
}

MachineSaveResult MachinesEditor::save(int machine, std::uint16_t move)
{
    const std::string label = rom::MachineLabel(machine);
    try {
        rom::RomImage& rom = romOf(m_session);
        if (rom.machineMove(machine) == move) {
            return {false, false,
                    "Nothing was changed: " + label + " already teaches " + moveLabel(move) +
                        ". Nothing was written."};
        }
        const rom::MachineSaveReport report = rom.setMachineMove(machine, move);
        return {true, false,
                "Saved " + label + ": it now teaches " + moveLabel(report.after) + " instead of " +
                    moveLabel(report.before) + "; " + report.describe() + "."};
    } catch (const rom::RomError& error) {
        return {false, true, label + " was not saved: " + std::string(error.what()) + "."};
    }
}

std::string MachinesEditor::moveLabel(std::uint16_t move) const
{
    const std::string number = "move " + std::to_string(move);
    if (move >= 1 && move <= m_moveNames.size()) {
        return m_moveNames[move - 1] + " (" + number + ")";
    }
    return number;
}

} // namespace editor
