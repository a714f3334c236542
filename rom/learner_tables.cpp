/*
 * Loads a ROM's machine compatibility, species names and battle moves, and writes changed learn
 * masks back. Read treats the tables separately: one that cannot be read leaves a problem text and
 * does not stop the others. The compatibility table is held both as raw bytes and decoded, and
 * saveMasks brings the two in step with the ROM after a save, whether it succeeded or failed.
 */
#include "rom/learner_tables.h"

#include "rom/table_locator.h"

#include <algorithm>

namespace rom {
LearnerTables LearnerTables::Read(const RomImage& rom)
{
    LearnerTables tables;
    const LocatedTables& located = rom.located();
    tables.m_species = located.counts().species;
    tables.m_machines = rom.machineSet();

    tables.m_compatibilityPlace = located.compatibility().place;
    tables.m_compatibilityProblem = located.compatibility().problem();
    if (tables.m_compatibilityPlace) {
        tables.readCompatibility(rom);
    }

    if (const auto bytes = rom.readTable(TableKind::SpeciesNames, tables.m_speciesNamesProblem)) {
        tables.m_speciesNames = DecodeSpeciesNames(
            *bytes, located.speciesNames().place->recordBytes, SpeciesNameDecoder(rom.charset()));
    }
    if (const auto bytes = rom.readTable(TableKind::BattleMoves, tables.m_battleMovesProblem)) {
        tables.m_battleMoves = DecodeBattleMoves(*bytes);
    }

    return tables;
}

void LearnerTables::readCompatibility(const RomImage& rom)
{
    // Dropped first, so that a failed read leaves no old table behind; saveMasks refuses to work
    // without one.
    m_compatibility.reset();
    const std::optional<std::vector<std::uint8_t>> bytes =
        rom.readTable(TableKind::Compatibility, m_compatibilityProblem);
    if (!bytes) {
        return;
    }
    m_compatibilityBytes = *bytes;
    m_compatibility = CompatibilityTable::Decode(m_compatibilityBytes);
}

std::string LearnerTables::speciesLabel(int species) const
{
    if (species >= 0 && std::size_t(species) < m_speciesNames.size()) {
        return m_speciesNames[std::size_t(species)];
    }
    return "species " + std::to_string(species);
}

int LearnerTables::findSpecies(std::string_view text) const
{
    if (!m_speciesNames.empty()) {
        return FindSpecies(m_speciesNames, text);
    }
    // Empty names let FindSpecies still resolve numbers. Its refusal is reworded to say why names
    // do not work; with 412 species the range reads 1..411.
    const std::vector<std::string> numbersOnly(static_cast<std::size_t>(m_species));
    try {
        return FindSpecies(numbersOnly, text);
    } catch (const RomError&) {
        throw RomError("'" + std::string(text) + "' is no species number of 1.." +
                       std::to_string(m_species - 1) +
                       ", and without the species names no name can be looked up (" +
                       m_speciesNamesProblem + ")");
    }
}

TableSaveReport LearnerTables::saveMasks(RomImage& rom, const std::vector<LearnMask>& wanted)
{
    if (!m_compatibility) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "no compatibility table to write: " + m_compatibilityProblem);
    }
    // Species 0 is the game's placeholder: a save leaves its mask as it is (a hack's may teach).
    const LearnMask bits = rom.machineSet().maskBits();
    // The size is checked first because the tests after it index into wanted. The last one refuses
    // bits outside the machine set: with bits 0x7, a mask of 0x9 leaves 0x8.
    if (wanted.size() != std::size_t(m_compatibility->speciesCount()) ||
        wanted[0] != m_compatibility->mask(0) ||
        std::any_of(wanted.begin() + 1, wanted.end(), [&](LearnMask m) { return m & ~bits; })) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "the masks to save are no compatibility table; nothing was written");
    }
    const std::vector<ByteChange> changes = m_compatibility->changesTo(wanted);
    try {
        TableSaveReport report =
            rom.saveTableBytes(TableName(TableKind::Compatibility), m_compatibilityPlace->offset,
                               m_compatibilityBytes, changes);
        // Reached only if the save did not throw, so the masks in memory do not run ahead of the
        // ROM.
        m_compatibility->apply(changes);
        m_compatibilityBytes = m_compatibility->encode();
        return report;
    } catch (const SaveError&) {
        // After a failed save the table is read again instead of assumed unchanged; the caller
        // still gets the original error.
        readCompatibility(rom);
        throw;
    }
}

} // namespace rom
