#pragma once

// The tables of who learns which machine, as an opened ROM located them: the TM/HM compatibility
// masks, the species names, the battle moves (type and power), HM01..HM08 and, in FireRed and
// LeafGreen, the HM move list. Each is read with one read and checked again with its spec's
// checks before it is decoded (the file may have changed since the open); a table that has no
// place, or fails, is left out with the reason. Writes go through the ROM object's save engine.

#include "rom/battle_moves.h"
#include "rom/game_text.h"
#include "rom/rom_image.h"
#include "rom/species_names.h"
#include "rom/tmhm_compatibility.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rom {

inline constexpr int kHmEntries = 8;
using HmEntries = std::array<std::uint16_t, kHmEntries>;

class LearnerTables {
public:
    // Reads every table the ROM located. Throws only when the ROM cannot be read. The HM move
    // list and the battle moves may wait for the scan RomImage::locateDeferredTables makes.
    static LearnerTables Read(const RomImage& rom);
    // Only HM01..HM08 of the TM/HM list, checked as the list's entries are, read afresh; nullopt
    // with the reason in problem when they cannot be used.
    static std::optional<HmEntries> ReadHmEntries(const RomImage& rom, std::string& problem);

    const std::optional<CompatibilityTable>& compatibility() const { return m_compatibility; }
    const std::string& compatibilityProblem() const { return m_compatibilityProblem; }
    const std::vector<std::string>& speciesNames() const { return m_speciesNames; }
    const std::string& speciesNamesProblem() const { return m_speciesNamesProblem; }
    const std::optional<std::vector<BattleMove>>& battleMoves() const { return m_battleMoves; }
    const std::string& battleMovesProblem() const { return m_battleMovesProblem; }
    // The moves of HM01..HM08 as the TM/HM list holds them after TM50.
    const std::optional<HmEntries>& hmEntries() const { return m_hmEntries; }
    const std::string& hmEntriesProblem() const { return m_hmEntriesProblem; }
    // FireRed and LeafGreen: where the HM move list lies, when one copy matching the HMs is found.
    const std::optional<std::int64_t>& hmMoveList() const { return m_hmMoveList; }
    const std::string& hmMoveListProblem() const { return m_hmMoveListProblem; }

    // The species' name; "species N" without names.
    std::string speciesLabel(int species) const;
    // The species a user means (FindSpecies over the names; a number without them).
    int findSpecies(std::string_view text) const;
    // The move of machine 0..57, read afresh from the ROM for TMs.
    std::uint16_t machineMove(const RomImage& rom, int machine) const;

    // Writes the masks that differ from wanted (one per species) and nothing else; on success the
    // table is wanted. Throws SaveError, after which compatibility() holds what the file holds.
    TableSaveReport saveMasks(RomImage& rom, const std::vector<LearnMask>& wanted);
    // Writes the move of HM01..HM08 (hm 0..7) and, where the HM move list was found, that list's
    // entry too. Returns what each save changed; throws SaveError for the first that failed, its
    // message saying what the saves before it changed.
    std::vector<TableSaveReport> saveHm(RomImage& rom, int hm, std::uint16_t move);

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
    std::int64_t m_hmEntriesOffset = 0;
    std::optional<HmEntries> m_hmEntries;
    std::string m_hmEntriesProblem;
    std::optional<std::int64_t> m_hmMoveList;
    std::string m_hmMoveListProblem;
    int m_species = kSpeciesCount;
    int m_moves = kMoveCount;
};

} // namespace rom
