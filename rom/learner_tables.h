#pragma once

// The tables of who learns which machine, as an opened ROM located them: the TM/HM compatibility
// masks, the species names and the battle moves (type and power); the machines' moves are the
// ROM object's (RomImage::machineMove). Each is read with one read and checked again with its
// rules' checks before it is decoded (the file may have changed since the open); a table that has
// no place, or fails, is left out with the reason. Writes go through the ROM object's save engine.

#include "rom/battle_moves.h"
#include "rom/game_text.h"
#include "rom/rom_image.h"
#include "rom/species_names.h"
#include "rom/tmhm_compatibility.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rom {

class LearnerTables {
public:
    // Reads every table the ROM located. Throws only when the ROM cannot be read. The battle
    // moves may wait for the scan RomImage::locateDeferredTables makes.
    static LearnerTables Read(const RomImage& rom);

    const std::optional<CompatibilityTable>& compatibility() const { return m_compatibility; }
    const std::string& compatibilityProblem() const { return m_compatibilityProblem; }
    const std::vector<std::string>& speciesNames() const { return m_speciesNames; }
    const std::string& speciesNamesProblem() const { return m_speciesNamesProblem; }
    const std::optional<std::vector<BattleMove>>& battleMoves() const { return m_battleMoves; }
    // The game's machines, as its code counts them.
    const MachineSet& machineSet() const { return m_machines; }
    // The machines with a known bit in the masks, TM01 first: the sheet's and the windows'
    // columns.
    int maskedMachines() const
    {
        int machines = 0;
        while (machines < m_machines.count() && m_machines.hasBit(machines)) {
            ++machines;
        }
        return machines;
    }
    const std::string& battleMovesProblem() const { return m_battleMovesProblem; }

    // The species' name; "species N" without names.
    std::string speciesLabel(int species) const;
    // The species a user means (FindSpecies over the names; a number without them).
    int findSpecies(std::string_view text) const;

    // Writes the masks that differ from wanted (one per species) and nothing else; on success the
    // table is wanted. Throws SaveError, after which compatibility() holds what the file holds.
    TableSaveReport saveMasks(RomImage& rom, const std::vector<LearnMask>& wanted);

private:
    void readCompatibility(const RomImage& rom);

    std::optional<TablePlace> m_compatibilityPlace;
    std::vector<std::uint8_t> m_compatibilityBytes;
    std::optional<CompatibilityTable> m_compatibility;
    std::string m_compatibilityProblem;
    std::vector<std::string> m_speciesNames;
    std::string m_speciesNamesProblem;
    std::optional<std::vector<BattleMove>> m_battleMoves;
    std::string m_battleMovesProblem;
    int m_species = kSpeciesCount;
    MachineSet m_machines;
};

} // namespace rom
