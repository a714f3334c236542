#pragma once

// The ROM's compatibility as a sheet (rom/learn_sheet.h): a row for each species 1.., a column for
// each machine, TM01..TM50 then HM01..HM08. Exporting writes this sheet; importing compares a
// file with it and turns the cells that differ into the masks to save, which go through the one
// save path of the masks (LearnerTables::saveMasks) so only the bytes that change are written.

#include "rom/learn_sheet.h"
#include "rom/learner_tables.h"

#include <span>
#include <string>
#include <vector>

namespace rom {

// The sheet of the tables' compatibility; throws RomError without a compatibility table.
LearnSheet CompatibilitySheet(const LearnerTables& tables);

// The masks the table holds once changes (made against CompatibilitySheet) are made.
std::vector<LearnMask> MasksWith(const CompatibilityTable& table,
                                 std::span<const SheetChange> changes);

} // namespace rom
