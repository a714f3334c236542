/*
 * Builds a teacher's label; the machine set is used only when tutor is false.
 */
#include "editor/teacher.h"

#include "rom/tmhm_compatibility.h"
#include "rom/tutor_tables.h"

namespace editor {

std::string Teacher::label(const rom::MachineSet& set) const
{
    return tutor ? rom::TutorLabel(index) : rom::MachineLabel(index, set);
}

} // namespace editor
