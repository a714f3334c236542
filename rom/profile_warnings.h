#pragma once

// What a user must be told of the profile an open used: each profile passed over (made for
// another revision), each of its values that could not be used (a bad value, a missing key, a
// place past the end of the file or that fails its check) and each place the game's code or its
// pointer overruled, one line each naming the profile, its line and what was used instead. Every
// command of quillane-tm says them on standard error, the editor in its window at the open and
// in ROM > Tables.

#include "rom/table_locator.h"

#include <string>
#include <vector>

namespace rom {

std::vector<std::string> ProfileWarnings(const LocatedTables& located);

// The notes of the profile as the reports show them: where no profile was found, then its
// warnings.
std::vector<std::string> ProfileNotes(const LocatedTables& located);

} // namespace rom
