#pragma once

// The Learners window's state, a view of the session: one machine or move tutor, every species of
// its table (411 in the retail games) with a check each, as the ROM holds them and as the user has
// changed them, and the one save that writes every change at once. A machine whose bit in the
// masks is not known (MachineSet::hasBit) is shown without checks, with the reason, and nothing
// is saved for it.

#include "editor/session.h"
#include "editor/teacher.h"
#include "rom/learner_tables.h"

#include <string>
#include <string_view>
#include <vector>

namespace editor {

struct LearnersSaveResult {
    bool saved = false;
    std::string message;
};

class LearnersEditor {
public:
    // Throws rom::RomError when the session's ROM has no learner tables or no compatibility
    // table (for a tutor: no usable tutor tables, or no tutor of that number), or the machine is
    // none of the game's.
    LearnersEditor(Session& session, Teacher teacher);
    LearnersEditor(Session& session, int machine)
        : LearnersEditor(session, Teacher::Machine(machine))
    {
    }

    const Teacher& teacher() const { return m_teacher; }
    // The machine's entry in the TM/HM list, or the tutor's number from 0.
    int machine() const { return m_teacher.index; }
    // "TM24", "HM08", "TUTOR05", as the game numbers its machines.
    std::string label() const;
    // "TM24 THUNDERBOLT", "TUTOR05 SOFTBOILED"
    std::string heading() const;
    // Why who learns the machine is neither shown nor changed (rom::NoBitReason); empty when
    // it is known. With a reason, no row is checked and save() writes nothing.
    const std::string& unknownReason() const { return m_unknown; }
    // For an HM, why who learns it does not change what it does outside battle; empty for a TM.
    std::string hmWarning() const;

    // Row r is species r + 1.
    int rows() const { return int(m_checked.size()); }
    std::string rowText(int row) const;
    bool checked(int row) const { return m_checked[std::size_t(row)]; }
    // Whether the row differs from the ROM.
    bool changed(int row) const;
    void setChecked(int row, bool checked) { m_checked[std::size_t(row)] = checked; }
    int checkedCount() const;
    // "38 of 411 species checked"; "who learns TM51 is not known" without a known bit.
    std::string countText() const;
    bool hasChanges() const;
    // A filter matches a row whose text holds it, without regard to ASCII case; the empty filter
    // matches every row.
    bool matches(int row, std::string_view filter) const;

    // Takes the checks from the ROM's tables again, as another save (an import) left them.
    void reload();

    // Writes every change at once (only the mask bytes that differ) and says what happened in
    // one message. After a failure the checks stay as the user left them, to be saved again.
    LearnersSaveResult save();

private:
    bool inRom(int row) const;
    rom::TableSaveReport saveMachineMasks(rom::RomImage& rom);
    rom::TableSaveReport saveTutorMasks(rom::RomImage& rom);

    Session& m_session;
    rom::LearnerTables& m_tables;
    // The tutors' tables for a tutor; null for a machine.
    rom::TutorTables* m_tutors = nullptr;
    Teacher m_teacher;
    std::string m_moveName;
    std::vector<std::string> m_texts;
    std::vector<bool> m_checked;
    std::string m_unknown;
};

} // namespace editor
