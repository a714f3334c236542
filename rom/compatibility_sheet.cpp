/*
 * Lays the compatibility masks out as a grid of cells, turns changed cells back into masks, and
 * saves them. Columns are numbered the same way in both directions, machines first and tutors
 * after them, so a tutor's number is its column less the machine count. Both directions therefore
 * need the same tables and the same machine count, or a column would name another cell. Changes
 * are made on copies of the masks, which are then saved in at most two steps.
 */
#include "rom/compatibility_sheet.h"

#include "rom/rom_error.h"

namespace rom {

LearnSheet CompatibilitySheet(const LearnerTables& tables, const TutorTables* tutors)
{
    if (!tables.compatibility()) {
        throw RomError("no usable TM/HM compatibility table: " + tables.compatibilityProblem());
    }
    const CompatibilityTable& table = *tables.compatibility();
    LearnSheet sheet;
    // A machine past the masks' bits has no column: no species can be said to learn it.
    const int machines = tables.maskedMachines();
    for (int machine = 0; machine < machines; ++machine) {
        sheet.machines.push_back(MachineLabel(machine, tables.machineSet()));
    }
    // Missing or unusable tutors give no columns; MasksWith derives its count by the same test,
    // which keeps the columns in step.
    const int tutorCount = tutors != nullptr && tutors->usable() ? tutors->count() : 0;
    for (int tutor = 0; tutor < tutorCount; ++tutor) {
        sheet.machines.push_back(TutorLabel(tutor));
    }
    sheet.rows.reserve(std::size_t(table.speciesCount()));
    // Species 0 gets no row, so row i holds species i + 1.
    for (int species = 1; species < table.speciesCount(); ++species) {
        LearnSheetRow row{species, tables.speciesLabel(species),
                          std::vector<bool>(sheet.machines.size())};
        const LearnMask mask = table.mask(species);
        for (int machine = 0; machine < machines; ++machine) {
            row.learns[std::size_t(machine)] = (mask >> machine) & 1;
        }
        for (int tutor = 0; tutor < tutorCount; ++tutor) {
            row.learns[std::size_t(machines + tutor)] = tutors->learns(species, tutor);
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

// Works on its own copy of the masks, so the tables stay as they are if a change is refused.
// Changes apply in order, and a later one for the same cell wins.
SheetMasks MasksWith(const CompatibilityTable& table, const TutorTables* tutors,
                     std::span<const SheetChange> changes, int machines)
{
    SheetMasks masks{table.masks(), {}, false, false};
    const int tutorCount = tutors != nullptr && tutors->usable() ? tutors->count() : 0;
    if (tutorCount > 0) {
        masks.tutors = tutors->masks();
    }
    for (const SheetChange& change : changes) {
        // With 58 machines, column 60 is tutor 2, while column 3 gives -55: a negative number
        // marks a machine's cell.
        const int tutor = change.column - machines;
        // Without tutors tutorCount is 0, so a column at or past machines is refused here.
        if (change.column < 0 || tutor >= tutorCount || change.species < 1 ||
            change.species >= table.speciesCount()) {
            throw RomError("the change of " + change.machine + " for " + change.speciesName +
                           " lies outside the compatibility tables");
        }
        if (tutor < 0) {
            // The 1 is widened before the shift, as an int has too few bits for the columns past
            // 31.
            const LearnMask bit = LearnMask(1) << change.column;
            LearnMask& mask = masks.machines[std::size_t(change.species)];
            mask = change.after ? mask | bit : mask & ~bit;
            // Set for a change that was asked for, even if the bit already had that value.
            masks.machinesChange = true;
        } else {
            // A species the tutor table has no record of is refused, never written past it.
            if (std::size_t(change.species) >= masks.tutors.size()) {
                throw RomError("the change of " + change.machine + " for " + change.speciesName +
                               " has no record in the tutor compatibility table, which holds "
                               "species 1.." +
                               std::to_string(masks.tutors.size() - 1));
            }
            const TutorMask bit = TutorMask(1) << tutor;
            TutorMask& mask = masks.tutors[std::size_t(change.species)];
            mask = change.after ? mask | bit : mask & ~bit;
            masks.tutorsChange = true;
        }
    }
    return masks;
}

std::vector<TableSaveReport> SaveSheetChanges(RomImage& rom, LearnerTables& tables,
                                              TutorTables* tutors,
                                              std::span<const SheetChange> changes)
{
    if (!tables.compatibility()) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "no usable TM/HM compatibility table: " + tables.compatibilityProblem());
    }
    // All cells are checked here, so one outside the tables throws before either table is written.
    const SheetMasks masks =
        MasksWith(*tables.compatibility(), tutors, changes, tables.maskedMachines());
    std::vector<TableSaveReport> reports;
    // Skipped only when tutors alone change; with no changes at all it still runs, so the caller
    // gets a report.
    if (masks.machinesChange || !masks.tutorsChange) {
        reports.push_back(tables.saveMasks(rom, masks.machines));
    }
    if (masks.tutorsChange) {
        try {
            // tutors cannot be null here: tutorsChange is set only when MasksWith counted at least
            // one usable tutor.
            reports.push_back(tutors->saveMasks(rom, masks.tutors));
        } catch (const SaveError& error) {
            // With no earlier report the tutors' save was the only one, and its own error says
            // enough. Otherwise the TM/HM save stands, and the new message has to open with it.
            if (reports.empty()) {
                throw;
            }
            throw SaveError(error.outcome(),
                            reports.front().describe() +
                                ", but the tutors' cells were not: " + error.what());
        }
    }
    return reports;
}

} // namespace rom
