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
        return {true, "Saved " + label + ": " +
                          romOf(m_session).setMachineMove(machine, move).describe() + "."};
    } catch (const rom::RomError& error) {
        return {false, label + " was not saved: " + std::string(error.what()) + "."};
    }
}

} // namespace editor
