/*
 * Builds the rows for machines and tutors and gives either another move, with one message for each
 * outcome. Rows are made afresh from the session at each call, while the move names are copied
 * once at construction and serve both the rows and the messages. Types and powers come from the
 * learner tables and are optional: when those cannot be read, the rows are still made without
 * them. The two saves turn a RomError into a failed result, and do no writing when the move is
 * already the one asked for.
 */
#include "editor/machine_list.h"

#include "platform/ascii.h"
#include "rom/rom_error.h"
#include "rom/tmhm_compatibility.h"
#include "rom/tutor_tables.h"

namespace editor {
namespace {

// Throwing here lets the constructor refuse a session without a ROM, and lets both saves report a
// ROM closed since as an ordinary failure.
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
    // A pointer into the session's own tables, not a copy, so it must not be kept past a close.
    // Null means the types and powers are not known.
    const std::vector<rom::BattleMove>* battle =
        tables != nullptr && tables->battleMoves() ? &*tables->battleMoves() : nullptr;
    return rom::MachineRows(*rom, m_moveNames, battle, m_session.machineMovesAtOpen());
}

std::vector<rom::MachineRow> MachinesEditor::tutorRows() const
{
    rom::TutorTables* tutors = m_session.tutorTables();
    if (tutors == nullptr || !tutors->usable()) {
        return {};
    }
    rom::LearnerTables* tables = m_session.learnerTables();
    const std::vector<rom::BattleMove>* battle =
        tables != nullptr && tables->battleMoves() ? &*tables->battleMoves() : nullptr;
    // Must come after tutorTables(), which fills this list when it first reads the tutors; asked
    // for earlier, it could still be empty.
    const std::vector<std::uint16_t>& atOpen = m_session.tutorMovesAtOpen();
    std::vector<rom::MachineRow> rows;
    for (int tutor = 0; tutor < tutors->count(); ++tutor) {
        const std::uint16_t move = tutors->moves()[std::size_t(tutor)];
        rom::MachineRow row = rom::MachineRowOf(tutor, move, m_moveNames, battle);
        // The row is built with the tutor's number where a machine's would stand, so its label is
        // set here to the tutor's own.
        row.label = rom::TutorLabel(tutor);
        row.changedSinceOpen =
            std::size_t(tutor) < atOpen.size() && atOpen[std::size_t(tutor)] != move;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string MachinesEditor::tutorsProblem() const
{
    rom::TutorTables* tutors = m_session.tutorTables();
    if (tutors == nullptr) {
        return "no ROM is open";
    }
    return tutors->usable() ? std::string() : tutors->problem();
}

std::string MachinesEditor::battleMovesProblem() const
{
    // The tables are asked for first because that call may be what reads them and sets the reason
    // returned below.
    rom::LearnerTables* tables = m_session.learnerTables();
    if (tables == nullptr) {
        return m_session.learnerTablesProblem();
    }
    return tables->battleMoves() ? std::string() : tables->battleMovesProblem();
}

std::vector<rom::MachineItemText> MachinesEditor::itemTexts() const
{
    const rom::RomImage* rom = m_session.rom();
    if (rom == nullptr) {
        return {};
    }
    // The texts come as one list, so a single failure leaves none of them; the handler makes one
    // entry for each machine so that callers still find a row for every number.
    try {
        return rom::MachineItemTexts(*rom);
    } catch (const rom::RomError& error) {
        // A machine's entry that cannot be read now leaves every text unknown, with the reason.
        std::vector<rom::MachineItemText> texts(std::size_t(rom->machineCount()));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i].machine = int(i);
            texts[i].problem = error.what();
        }
        return texts;
    }
}

// Looks at the move's name alone, so typing a machine's label such as "TM24" does not find its
// row.
bool MachinesEditor::matches(const rom::MachineRow& row, std::string_view text)
{
    return text.empty() ||
           platform::asciiLower(row.moveName).find(platform::asciiLower(text)) != std::string::npos;
}

MachineSaveResult MachinesEditor::save(int machine, std::uint16_t move,
                                       rom::MachineSaveOptions options)
{
    // Worked out before the try because the handler needs it too. Without a ROM an empty
    // MachineSet stands in, so the failure message can still name the machine.
    const std::string label = rom::MachineLabel(
        machine, m_session.rom() != nullptr ? m_session.rom()->machineSet() : rom::MachineSet{});
    try {
        rom::RomImage& rom = romOf(m_session);
        // The first flag is saved and the second failed; both false tells the caller that nothing
        // was wrong and nothing was written.
        if (rom.machineMove(machine) == move) {
            return {false, false,
                    "Nothing was changed: " + label + " already teaches " + moveLabel(move) +
                        ". Nothing was written."};
        }
        const rom::MachineSaveReport report = rom.setMachineMove(machine, move, options);
        // The item text is described with the bare name, without the number moveLabel adds; a move
        // outside the names falls back to moveLabel, which then gives just "move N".
        const std::string moveName =
            move >= 1 && move <= m_moveNames.size() ? m_moveNames[move - 1] : moveLabel(move);
        return {true, false,
                "Saved " + label + ": it now teaches " + moveLabel(report.after) + " instead of " +
                    moveLabel(report.before) + "; " + report.describeEntry() + ". " +
                    rom::DescribeItemText(report, label, moveName) + "."};
    } catch (const rom::RomError& error) {
        return {false, true, label + " was not saved: " + std::string(error.what()) + "."};
    }
}

// Names are stored from 0 and moves count from 1, so move 87 takes m_moveNames[86]. Move 0 and
// moves past the end of the list have no name and show as the number alone, which keeps the index
// in range for any value.
std::string MachinesEditor::moveLabel(std::uint16_t move) const
{
    const std::string number = "move " + std::to_string(move);
    if (move >= 1 && move <= m_moveNames.size()) {
        return m_moveNames[move - 1] + " (" + number + ")";
    }
    return number;
}

MachineSaveResult MachinesEditor::saveTutor(int tutor, std::uint16_t move)
{
    const std::string label = rom::TutorLabel(tutor);
    try {
        rom::TutorTables* tutors = m_session.tutorTables();
        if (tutors == nullptr) {
            throw rom::RomError("no ROM is open");
        }
        // Has to precede the lookup below, which indexes moves() without a check of its own.
        if (tutor < 0 || tutor >= tutors->count()) {
            throw rom::RomError("there is no " + label);
        }
        // Copied before saveMove so that the message can still name the old move once the table
        // has been given the new one.
        const std::uint16_t before = tutors->moves()[std::size_t(tutor)];
        if (before == move) {
            return {false, false,
                    "Nothing was changed: " + label + " already teaches " + moveLabel(move) +
                        ". Nothing was written."};
        }
        const rom::TableSaveReport report = tutors->saveMove(romOf(m_session), tutor, move);
        return {true, false,
                "Saved " + label + ": it now teaches " + moveLabel(move) + " instead of " +
                    moveLabel(before) + "; " + report.describe() + "."};
    } catch (const rom::RomError& error) {
        return {false, true, label + " was not saved: " + std::string(error.what()) + "."};
    }
}

} // namespace editor
