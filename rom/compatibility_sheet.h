#pragma once

// The ROM's compatibility as a sheet (rom/learn_sheet.h): a row for each species 1.., a column for
// each machine, TM01..TM50, HM01..HM08, then the tutors where the game has them. Exporting writes
// this sheet; importing compares a file with it and turns the cells that differ into the masks to
// save, which go through the one save path of the masks (LearnerTables::saveMasks) so only the
// bytes that change are written.

#include "rom/learn_sheet.h"
#include "rom/learner_tables.h"
#include "rom/tutor_tables.h"

#include <span>
#include <string>
#include <vector>

namespace rom {

// The sheet of the tables' compatibility, with the tutors' columns when tutors is usable; throws
// RomError without a compatibility table.
LearnSheet CompatibilitySheet(const LearnerTables& tables, const TutorTables* tutors = nullptr);

struct SheetMasks {
    std::vector<LearnMask> machines;
    std::vector<TutorMask> tutors;
    bool machinesChange = false;
    bool tutorsChange = false;
};

// The masks the tables hold once changes (made against CompatibilitySheet of the same tables)
// are made.
// machines is the sheet's machine columns (LearnerTables::maskedMachines).
SheetMasks MasksWith(const CompatibilityTable& table, const TutorTables* tutors,
                     std::span<const SheetChange> changes, int machines = kMachineCount);

// Makes changes (against CompatibilitySheet of the same tables) with one save a table that
// changes, the TM/HM table's first (it alone, changing nothing, when no cell changes), and returns
// what each save wrote. Throws SaveError; when the tutors' save fails after the TM/HM table's, the
// message says what was written.
std::vector<TableSaveReport> SaveSheetChanges(RomImage& rom, LearnerTables& tables,
                                              TutorTables* tutors,
                                              std::span<const SheetChange> changes);

} // namespace rom
