/*
 * Holds one machine's or tutor's learners as a list of checks, edited in memory and written in one
 * save. The constructor resolves the tables, tests the teacher and fills the checks through inRom,
 * which is also what changed() compares them with later. Saving copies the table's masks, sets or
 * clears this teacher's bit for each row and hands the whole list back to the table. The tables
 * belong to the session and Session::close() resets them, so an editor serves only the open ROM it
 * was made for.
 */
#include "editor/learners_editor.h"

#include "platform/ascii.h"
#include "rom/rom_error.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>
#include <cstdio>

namespace editor {

namespace {

rom::LearnerTables& tablesOf(Session& session)
{
    rom::LearnerTables* tables = session.learnerTables();
    if (tables == nullptr) {
        throw rom::RomError("the learner tables cannot be read: " + session.learnerTablesProblem());
    }
    return *tables;
}

// Null is the answer for a machine, and the rest of the class takes a null m_tutors to mean just
// that. For a tutor the result is usable and teacher.index lies within its list, which moveNameOf
// relies on when it indexes moves().
rom::TutorTables* tutorsOf(Session& session, const Teacher& teacher)
{
    if (!teacher.tutor) {
        return nullptr;
    }
    rom::TutorTables* tutors = session.tutorTables();
    if (tutors == nullptr || !tutors->usable()) {
        throw rom::RomError(tutors == nullptr ? std::string("no ROM is open") : tutors->problem());
    }
    if (teacher.index < 0 || teacher.index >= tutors->count()) {
        throw rom::RomError("there is no " + teacher.label() + "; the game has TUTOR01.." +
                            rom::TutorLabel(tutors->count() - 1));
    }
    return tutors;
}

// Moves count from 1 and names from 0, so move 87 is names[86]. Move 0 and numbers past the list
// give an empty name. A machine's index is not yet checked when this runs; machineMoveName answers
// an index it cannot read with an empty name instead of throwing.
std::string moveNameOf(Session& session, const rom::TutorTables* tutors, const Teacher& teacher)
{
    if (tutors == nullptr) {
        return session.machineMoveName(teacher.index);
    }
    const std::uint16_t move = tutors->moves()[std::size_t(teacher.index)];
    const std::vector<std::string> names = session.rom()->moveNameList();
    return move >= 1 && move <= names.size() ? names[move - 1] : std::string();
}

} // namespace

// The members are initialised in the order the class declares them, and that order matters:
// m_moveName is worked out from m_tutors, which must be set and range-checked by then.
LearnersEditor::LearnersEditor(Session& session, Teacher teacher)
    : m_session(session), m_tables(tablesOf(session)), m_tutors(tutorsOf(session, teacher)),
      m_teacher(teacher), m_moveName(moveNameOf(session, m_tutors, teacher))
{
    // The compatibility table is required for a tutor as well, although a tutor's checks come from
    // its own masks.
    const rom::LearnerTables& tables = m_tables;
    if (!tables.compatibility()) {
        throw rom::RomError("no TM/HM compatibility table: " + tables.compatibilityProblem());
    }
    const rom::MachineSet& set = tables.machineSet();
    if (!m_teacher.tutor && (m_teacher.index < 0 || m_teacher.index >= set.count())) {
        throw rom::RomError("there is no machine " + std::to_string(m_teacher.index + 1) +
                            "; the game has " + rom::MachineRange(set));
    }
    // A machine without a known bit (TM51 on and the HMs in a hack base with 100 TMs) is shown
    // with the reason, and no bit is read as its answer.
    if (!m_teacher.tutor && !set.hasBit(m_teacher.index)) {
        // This has to be set before the rows are filled below, since inRom() tests m_unknown
        // before it reads a mask.
        m_unknown = rom::NoBitReason(m_teacher.index, set);
    }
    // The rows are the species of the table the checks are read from and written to.
    const int species = m_tutors != nullptr ? int(m_tutors->masks().size())
                                            : tables.compatibility()->speciesCount();
    // Entry 0 of the table gets no row, so 412 entries make 411 rows and row 0 is species 1. The
    // number is padded to three digits, so species 7 starts with "007 ".
    for (int s = 1; s < species; ++s) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", s);
        m_texts.push_back(std::string(number) + " " + tables.speciesLabel(s));
        m_checked.push_back(inRom(s - 1));
    }
}

// Drops whatever the user has changed and not saved. The rows and their texts stay as the
// constructor made them.
void LearnersEditor::reload()
{
    for (int row = 0; row < rows(); ++row) {
        m_checked[std::size_t(row)] = inRom(row);
    }
}

std::string LearnersEditor::label() const
{
    return m_teacher.label(m_tables.machineSet());
}

std::string LearnersEditor::heading() const
{
    return label() + (m_moveName.empty() ? "" : " " + m_moveName);
}

std::string LearnersEditor::hmWarning() const
{
    if (m_teacher.tutor || !rom::IsHm(m_teacher.index, m_tables.machineSet())) {
        return {};
    }
    const std::string move = m_moveName.empty() ? "its move" : m_moveName;
    return label() + "'s use outside battle is tied to " + move +
           " by the game's code: who can learn it changes here, what it does in the field does "
           "not.";
}

std::string LearnersEditor::rowText(int row) const
{
    return m_texts[std::size_t(row)];
}

// Reads the tables at each call and keeps no copy, so after another save changed() compares with
// the new state. An unknown bit gives false before a table is touched, which leaves every row
// unchecked.
bool LearnersEditor::inRom(int row) const
{
    if (!m_unknown.empty()) {
        return false;
    }
    if (m_tutors != nullptr) {
        return m_tutors->learns(row + 1, m_teacher.index);
    }
    return m_tables.compatibility() && m_tables.compatibility()->learns(row + 1, m_teacher.index);
}

bool LearnersEditor::changed(int row) const
{
    return checked(row) != inRom(row);
}

int LearnersEditor::checkedCount() const
{
    return int(std::count(m_checked.begin(), m_checked.end(), true));
}

std::string LearnersEditor::countText() const
{
    if (!m_unknown.empty()) {
        return "who learns " + label() + " is not known";
    }
    return std::to_string(checkedCount()) + " of " + std::to_string(rows()) + " species checked";
}

bool LearnersEditor::hasChanges() const
{
    for (int row = 0; row < rows(); ++row) {
        if (changed(row)) {
            return true;
        }
    }
    return false;
}

// The text searched holds the number as well as the name, so "025" finds species 25 and "25" also
// finds 125 and 250.
bool LearnersEditor::matches(int row, std::string_view filter) const
{
    return filter.empty() ||
           platform::asciiLower(rowText(row)).find(platform::asciiLower(filter)) !=
               std::string::npos;
}

LearnersSaveResult LearnersEditor::save()
{
    rom::LearnerTables& tables = m_tables;
    // Tested before the tables are read, because closing the ROM resets them as well.
    if (m_session.rom() == nullptr) {
        return {false, "Nothing was saved: no ROM is open."};
    }
    rom::RomImage& rom = *m_session.rom();
    if (!tables.compatibility()) {
        return {false, "Nothing was saved: there is no TM/HM compatibility table (" +
                           tables.compatibilityProblem() + ")."};
    }
    // Without this, saveMachineMasks would shift by an index that has no known bit and change some
    // other meaning of the mask.
    if (!m_unknown.empty()) {
        return {false, "Nothing was saved: " + m_unknown + "."};
    }
    try {
        const rom::TableSaveReport report =
            m_tutors != nullptr ? saveTutorMasks(rom) : saveMachineMasks(rom);
        const std::string who =
            heading() + " is learned by " + std::to_string(checkedCount()) + " species";
        // Empty when the checks match what the tables hold; that counts as saved, not as a
        // failure.
        if (report.changes.empty()) {
            return {true, "Nothing to save: " + who + ", as the ROM already holds."};
        }
        return {true, "Saved: " + who + "; " + report.describe() + "."};
    } catch (const rom::RomError& error) {
        return {false, std::string("The learners were not saved: ") + error.what() + "."};
    }
}

// Starts from a copy of all masks so that the other machines' bits go back as they were. For index
// 1 the bit is 0b0010: a mask of 0b0101 becomes 0b0111 when checked and stays 0b0101 when not.
// Entry 0, which has no row, is passed on untouched. Relies on save() having ruled out a machine
// without a bit.
rom::TableSaveReport LearnersEditor::saveMachineMasks(rom::RomImage& rom)
{
    std::vector<rom::LearnMask> wanted = m_tables.compatibility()->masks();
    const rom::LearnMask bit = rom::LearnMask(1) << m_teacher.index;
    for (int row = 0; row < rows(); ++row) {
        rom::LearnMask& mask = wanted[std::size_t(row + 1)];
        mask = checked(row) ? mask | bit : mask & ~bit;
    }
    return m_tables.saveMasks(rom, wanted);
}

rom::TableSaveReport LearnersEditor::saveTutorMasks(rom::RomImage& rom)
{
    std::vector<rom::TutorMask> wanted = m_tutors->masks();
    const rom::TutorMask bit = rom::TutorMask(1) << m_teacher.index;
    // Row r writes entry r + 1, and the second condition keeps that index inside the list as it is
    // now, since the rows were counted at construction.
    for (int row = 0; row < rows() && std::size_t(row + 1) < wanted.size(); ++row) {
        rom::TutorMask& mask = wanted[std::size_t(row + 1)];
        mask = checked(row) ? mask | bit : mask & ~bit;
    }
    return m_tutors->saveMasks(rom, wanted);
}

} // namespace editor
