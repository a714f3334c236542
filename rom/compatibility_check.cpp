/*
 * Compares the learn bits of related species, and counts for each machine which species lack it.
 * The first check walks the evolution entries, records a gap where the two ends disagree, then
 * sorts the gaps and drops repeats. The second settles which species learn anything, then measures
 * each machine against that group. Both start at species 1.
 */
#include "rom/compatibility_check.h"

#include <algorithm>
#include <tuple>

namespace rom {

std::vector<EvolutionGap> FindEvolutionGaps(const CompatibilityTable& compatibility,
                                            const EvolutionTable& evolutions, int machines)
{
    std::vector<EvolutionGap> gaps;
    // A source species needs a record in both tables; a target needs one only in the compatibility
    // table, as its own evolutions are not read for this pair.
    const int species = std::min(compatibility.speciesCount(), int(evolutions.size()));
    for (int from = 1; from < species; ++from) {
        for (const Evolution& evolution : evolutions[std::size_t(from)]) {
            const int to = evolution.target;
            if (to < 1 || to >= compatibility.speciesCount() || to == from) {
                continue;
            }
            for (int machine = 0; machine < machines; ++machine) {
                const bool fromLearns = compatibility.learns(from, machine);
                if (fromLearns != compatibility.learns(to, machine)) {
                    // The learner goes first: if 1 learns machine 2 and its evolution 8 does not,
                    // the gap is {2, 1, 8, true}; the other way round it is {2, 8, 1, false}.
                    gaps.push_back(fromLearns ? EvolutionGap{machine, from, to, true}
                                              : EvolutionGap{machine, to, from, false});
                }
            }
        }
    }
    // std::unique drops only neighbours, so the sort must come first and cover the three fields
    // compared there.
    std::sort(gaps.begin(), gaps.end(), [](const EvolutionGap& a, const EvolutionGap& b) {
        return std::tie(a.machine, a.species, a.relative) <
               std::tie(b.machine, b.species, b.relative);
    });
    // Two evolution entries to the same species (by level and by item) are one gap.
    gaps.erase(std::unique(gaps.begin(), gaps.end(),
                           [](const EvolutionGap& a, const EvolutionGap& b) {
                               return a.machine == b.machine && a.species == b.species &&
                                      a.relative == b.relative;
                           }),
               gaps.end());
    return gaps;
}

std::vector<NearlyUniversalMachine>
FindNearlyUniversalMachines(const CompatibilityTable& compatibility, int machines)
{
    std::vector<int> learnSome;
    for (int species = 1; species < compatibility.speciesCount(); ++species) {
        if (compatibility.mask(species) != 0) {
            learnSome.push_back(species);
        }
    }
    // One in twenty rounded down, but at least one: 45 species give 2, and 19 give 1.
    const int few = std::max(1, int(learnSome.size()) / 20);
    std::vector<NearlyUniversalMachine> found;
    for (int machine = 0; machine < machines; ++machine) {
        NearlyUniversalMachine entry{machine, 0, int(learnSome.size()), {}};
        for (const int species : learnSome) {
            if (compatibility.learns(species, machine)) {
                ++entry.learners;
            } else if (int(entry.missing.size()) <= few) {
                // The list stops at few + 1 entries, which is enough to fail the test below.
                entry.missing.push_back(species);
            }
        }
        // An empty list is a machine the whole group learns, or a group with no species; neither
        // is reported.
        if (!entry.missing.empty() && int(entry.missing.size()) <= few) {
            found.push_back(std::move(entry));
        }
    }
    return found;
}

} // namespace rom
