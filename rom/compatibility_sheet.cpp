#include "rom/compatibility_sheet.h"

#include "rom/rom_error.h"

namespace rom {

LearnSheet CompatibilitySheet(const LearnerTables& tables)
{
    if (!tables.compatibility()) {
        throw RomError("no usable TM/HM compatibility table: " + tables.compatibilityProblem());
    }
    const CompatibilityTable& table = *tables.compatibility();
    LearnSheet sheet;
    for (int machine = 0; machine < kMachineCount; ++machine) {
        sheet.machines.push_back(MachineLabel(machine));
    }
    sheet.rows.reserve(std::size_t(table.speciesCount()));
    for (int species = 1; species < table.speciesCount(); ++species) {
        LearnSheetRow row{species, tables.speciesLabel(species),
                          std::vector<bool>(std::size_t(kMachineCount))};
        const LearnMask mask = table.mask(species);
        for (int machine = 0; machine < kMachineCount; ++machine) {
            row.learns[std::size_t(machine)] = (mask >> machine) & 1;
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

std::vector<LearnMask> MasksWith(const CompatibilityTable& table,
                                 std::span<const SheetChange> changes)
{
    std::vector<LearnMask> masks = table.masks();
    for (const SheetChange& change : changes) {
        if (change.column < 0 || change.column >= kMachineCount || change.species < 1 ||
            change.species >= table.speciesCount()) {
            throw RomError("the change of " + change.machine + " for " + change.speciesName +
                           " lies outside the compatibility table");
        }
        const LearnMask bit = LearnMask(1) << change.column;
        LearnMask& mask = masks[std::size_t(change.species)];
        mask = change.after ? mask | bit : mask & ~bit;
    }
    return masks;
}

} // namespace rom
