#pragma once

// What a hacker's compatibility edits tend to leave behind: a species that learns a machine its
// pre-evolution or evolution does not, and a machine nearly every species learns but for a few.
// Pure work on tables already read; it reports and changes nothing.

#include "rom/evolution_table.h"
#include "rom/tmhm_compatibility.h"

#include <vector>

namespace rom {

// species learns machine; its relative (an evolution, or a pre-evolution) does not.
struct EvolutionGap {
    int machine = 0;
    int species = 0;
    int relative = 0;
    bool relativeIsEvolution = false;
};

// Every gap between a species and the species it evolves into, in both directions, ordered by
// machine, then species. Evolutions that lead outside the compatibility table are left out.
std::vector<EvolutionGap> FindEvolutionGaps(const CompatibilityTable& compatibility,
                                            const EvolutionTable& evolutions, int machines);

struct NearlyUniversalMachine {
    int machine = 0;
    int learners = 0;
    // The species that learn some machine, of which learners learn this one.
    int of = 0;
    std::vector<int> missing;
};

// The machines that all but a few of the species that learn any machine learn: at least one and
// at most one in twenty of them do not.
std::vector<NearlyUniversalMachine>
FindNearlyUniversalMachines(const CompatibilityTable& compatibility, int machines);

} // namespace rom
