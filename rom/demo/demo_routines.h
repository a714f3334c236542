#pragma once

// The game's routines in the demo images: for each table the image holds, every routine the
// facts know for the version, at its retail place, as its signature's bytes followed by code and
// literal pools made so that the routine's rule leads to the table (the instructions before the
// literal, and among their literals the ROM addresses, as many as the rule counts). The other
// words of the retail image that refer to a table hold its address too. A layout that moved a
// table points the routines at the new place, as a hack that rewrote its pointers does.

#include "rom/code_facts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace rom::demo {

// Where the image holds a table (its file offset), nullopt for a table it does not hold.
using DemoTableAt = std::function<std::optional<std::int64_t>(FactTable)>;

struct DemoRoutinesLaid {
    int routines = 0;
    // Routines of the facts that could not be made to lead to their table in this image.
    int refused = 0;
};

// Lays the routines and referring words of version into image. A routine is only laid where its
// bytes overlap no table the image holds (tableAt with its retail size) nor another routine.
DemoRoutinesLaid LayDemoRoutines(std::vector<std::uint8_t>& image, VersionId version,
                                 const DemoTableAt& tableAt);

} // namespace rom::demo
