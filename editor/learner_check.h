#pragma once

// The consistency check of one machine or move tutor, for the Learners window's filter: the
// species quillane-tm check lists for it, each with why: one that learns it while its evolution or
// pre-evolution does not, and one that does not learn a machine nearly every species learns. It
// reads the ROM's tables as they are and changes nothing.

#include "editor/session.h"
#include "editor/teacher.h"

#include <string>
#include <vector>

namespace editor {

struct CheckedSpecies {
    int species = 0;
    // "learns it; its evolution IVYSAUR does not"
    std::string reason;
};

struct LearnerCheck {
    // In species order, a species once with its reasons joined.
    std::vector<CheckedSpecies> species;
    // Why the evolution gaps were not checked (no evolution table); empty when they were.
    std::string evolutionProblem;
};

// Throws rom::RomError when the tables the check needs cannot be read.
LearnerCheck CheckLearners(Session& session, const Teacher& teacher);

} // namespace editor
