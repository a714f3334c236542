/*
 * Finds the species whose ability to learn one machine or tutor move looks inconsistent, and says
 * why for each. The checks run over a whole table of learn masks, one column per machine or tutor,
 * and the findings are then narrowed to the teacher's column. Reasons gather in a map by species
 * before they become the result; unreadable tables end the check with a RomError.
 */
#include "editor/learner_check.h"

#include "rom/compatibility_check.h"
#include "rom/evolution_table.h"
#include "rom/rom_error.h"
#include "rom/tmhm_compatibility.h"

#include <map>

namespace editor {

LearnerCheck CheckLearners(Session& session, const Teacher& teacher)
{
    rom::LearnerTables* tables = session.learnerTables();
    if (session.rom() == nullptr || tables == nullptr) {
        throw rom::RomError("the learner tables cannot be read: " + session.learnerTablesProblem());
    }
    // Needed for a tutor too: the species count for the evolution search comes from this table.
    if (!tables->compatibility()) {
        throw rom::RomError("no TM/HM compatibility table: " + tables->compatibilityProblem());
    }
    // The machines with a known bit are the columns, as quillane-tm check takes them; the tutors
    // are checked as a table of their own.
    rom::CompatibilityTable masks = *tables->compatibility();
    int columns = tables->maskedMachines();
    // Only a machine's index is tested here, since a tutor's index counts columns of the tutor
    // table instead.
    if (!teacher.tutor && !tables->machineSet().hasBit(teacher.index)) {
        throw rom::RomError(rom::NoBitReason(teacher.index, tables->machineSet()));
    }
    if (teacher.tutor) {
        const rom::TutorTables* tutors = session.tutorTables();
        if (tutors == nullptr || !tutors->usable()) {
            throw rom::RomError(tutors == nullptr ? std::string("no ROM is open")
                                                  : tutors->problem());
        }
        // From here teacher.index selects a tutor column, so masks and columns must be replaced
        // together.
        masks = rom::CompatibilityTable(
            std::vector<rom::LearnMask>(tutors->masks().begin(), tutors->masks().end()));
        columns = tutors->count();
    }
    // Ordered by species number, which gives the result its order; a species with two gaps gets
    // one text, joined by "; ".
    std::map<int, std::string> reasons;
    auto add = [&](int species, const std::string& reason) {
        std::string& text = reasons[species];
        text += (text.empty() ? "" : "; ") + reason;
    };
    LearnerCheck check;
    const rom::EvolutionFinding evolutions =
        rom::FindEvolutionTable(*session.rom(), tables->compatibility()->speciesCount());
    if (evolutions.table) {
        for (const rom::EvolutionGap& gap :
             rom::FindEvolutionGaps(masks, *evolutions.table, columns)) {
            if (gap.machine == teacher.index) {
                add(gap.species,
                    "learns it; its " +
                        std::string(gap.relativeIsEvolution ? "evolution " : "pre-evolution ") +
                        tables->speciesLabel(gap.relative) + " does not");
            }
        }
    } else {
        // Not a failure of the whole check: the search for nearly universal machines below needs
        // no evolution table and still runs.
        check.evolutionProblem = evolutions.problem;
    }
    for (const rom::NearlyUniversalMachine& machine :
         rom::FindNearlyUniversalMachines(masks, columns)) {
        if (machine.machine != teacher.index) {
            continue;
        }
        for (const int species : machine.missing) {
            add(species, "does not learn it, though " + std::to_string(machine.learners) + " of " +
                             std::to_string(machine.of) + " species do");
        }
    }
    for (auto& [species, reason] : reasons) {
        check.species.push_back({species, std::move(reason)});
    }
    return check;
}

} // namespace editor
