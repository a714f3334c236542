#include "rom/learner_tables.h"

#include "rom/hm_moves.h"
#include "rom/offset_text.h"
#include "rom/table_locator.h"
#include "rom/tm_list.h"

#include <algorithm>

namespace rom {
namespace {

constexpr const char* kHmEntriesName = "the HM entries of the TM/HM list";

} // namespace

LearnerTables LearnerTables::Read(const RomImage& rom)
{
    LearnerTables tables;
    const LocatedTables& located = rom.located();
    tables.m_species = located.counts().species;
    tables.m_moves = located.counts().moves;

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

    tables.m_hmEntries = ReadHmEntries(rom, tables.m_hmEntriesProblem);
    if (rom.tmTable()) {
        tables.m_hmEntriesOffset = rom.tmTable()->offset + 2 * std::int64_t(kTmMachines);
    }
    if (rom.readTable(TableKind::HmMoveList, tables.m_hmMoveListProblem)) {
        tables.m_hmMoveList = located.hmMoveList().place->offset;
    }
    return tables;
}

std::optional<HmEntries> LearnerTables::ReadHmEntries(const RomImage& rom, std::string& problem)
{
    // HM01..HM08 follow TM50 in the list the game reads; they are checked as that list's entries
    // are: move numbers of listed moves.
    if (!rom.tmTable()) {
        problem = "no TM table: " + rom.tmProblem();
        return std::nullopt;
    }
    try {
        const TablePlace& list = *rom.tmTable();
        const std::vector<std::uint8_t> bytes = rom.readTableBytes(
            TableName(TableKind::TmList), list.offset, std::size_t(list.end() - list.offset));
        const std::optional<std::vector<std::uint16_t>> moves =
            HmEntriesOf(bytes, rom.located().counts().moves, problem);
        if (!moves) {
            return std::nullopt;
        }
        HmEntries hms{};
        std::copy(moves->begin(), moves->end(), hms.begin());
        problem.clear();
        return hms;
    } catch (const RomError& error) {
        problem = error.what();
        return std::nullopt;
    }
}

void LearnerTables::readCompatibility(const RomImage& rom)
{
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

std::uint16_t LearnerTables::machineMove(const RomImage& rom, int machine) const
{
    if (machine < kTmMachines) {
        return rom.tmEntry(machine);
    }
    if (!m_hmEntries) {
        throw RomError("no HM entries to read: " + m_hmEntriesProblem);
    }
    return (*m_hmEntries)[std::size_t(machine - kTmMachines)];
}

TableSaveReport LearnerTables::saveMasks(RomImage& rom, const std::vector<LearnMask>& wanted)
{
    if (!m_compatibility) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "no compatibility table to write: " + m_compatibilityProblem);
    }
    if (wanted.size() != std::size_t(m_compatibility->speciesCount()) || wanted[0] != 0 ||
        std::any_of(wanted.begin(), wanted.end(), [](LearnMask m) { return m & ~kMachineBits; })) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "the masks to save are no compatibility table; nothing was written");
    }
    const std::vector<ByteChange> changes = m_compatibility->changesTo(wanted);
    try {
        TableSaveReport report =
            rom.saveTableBytes(TableName(TableKind::Compatibility), m_compatibilityPlace->offset,
                               m_compatibilityBytes, changes);
        m_compatibility->apply(changes);
        m_compatibilityBytes = m_compatibility->encode();
        return report;
    } catch (const SaveError&) {
        readCompatibility(rom);
        throw;
    }
}

std::vector<TableSaveReport> LearnerTables::saveHm(RomImage& rom, int hm, std::uint16_t move)
{
    if (hm < 0 || hm >= kHmEntries) {
        throw SaveError(SaveError::Outcome::Unchanged, "there is no HM" + std::to_string(hm + 1));
    }
    if (!m_hmEntries) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "no HM entries to write: " + m_hmEntriesProblem);
    }
    if (move < 1 || move > m_moves) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "move " + std::to_string(move) + " is not one of 1.." +
                            std::to_string(m_moves) + "; nothing was written");
    }
    HmEntries wanted = *m_hmEntries;
    wanted[std::size_t(hm)] = move;
    auto encode = [](const HmEntries& entries) {
        std::vector<std::uint8_t> bytes = EncodeHmMoveList(entries);
        bytes.resize(2 * kHmEntries);
        return bytes;
    };
    const std::vector<std::uint8_t> before = encode(*m_hmEntries);
    std::vector<ByteChange> entryChanges;
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = std::size_t(2 * hm + i);
        if (before[at] != encode(wanted)[at]) {
            entryChanges.push_back({std::int64_t(at), before[at], encode(wanted)[at]});
        }
    }
    std::vector<TableSaveReport> reports;
    reports.push_back(rom.saveTableBytes(kHmEntriesName, m_hmEntriesOffset, before, entryChanges));
    const HmEntries old = *m_hmEntries;
    m_hmEntries = wanted;
    if (m_hmMoveList) {
        const std::vector<std::uint8_t> list = EncodeHmMoveList(old);
        try {
            reports.push_back(rom.saveTableBytes(TableName(TableKind::HmMoveList), *m_hmMoveList,
                                                 list, HmMoveListChanges(list, wanted)));
        } catch (const SaveError& error) {
            throw SaveError(error.outcome(), reports.front().describe() + ", but " +
                                                 TableName(TableKind::HmMoveList) +
                                                 " was not brought in line: " + error.what());
        }
    }
    return reports;
}

} // namespace rom
