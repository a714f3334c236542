#include "rom/learner_tables.h"

#include "rom/game_text.h"
#include "rom/hm_moves.h"
#include "rom/move_table.h"
#include "rom/offset_text.h"
#include "rom/table_locator.h"

#include <algorithm>
#include <cstdio>

namespace rom {
namespace {

constexpr const char* kCompatibilityName = "the compatibility table";
constexpr const char* kHmEntriesName = "the HM entries of the TM/HM list";
constexpr const char* kHmMoveListName = "the HM move list";

std::string failedCheck(const char* table, const LearnerPlace& place, const std::string& why)
{
    return std::string(table) + " at " + HexOffset(place.offset) + " (from " + place.origin +
           ") fails its check: " + why;
}

} // namespace

LearnerPlaces LocatedLearnerPlaces(const RomImage& rom)
{
    LearnerPlaces places;
    places.charset = rom.charset();
    places.speciesNameBytes = rom.game() ? rom.game()->speciesNameBytes() : kSpeciesNameBytes;
    // The tables as the ROM object located them: from a profile, the game's own pointers or a
    // scan, each verified there.
    auto located = [](const TableFinding& finding, std::string& problem) {
        std::optional<LearnerPlace> place;
        if (finding.place) {
            place =
                LearnerPlace{finding.place->offset, std::string(SourceName(finding.place->source)) +
                                                        " (" + finding.place->origin + ")"};
        } else {
            problem = finding.problem;
        }
        return place;
    };
    places.compatibility = located(rom.located().compatibility, places.compatibilityProblem);
    places.speciesNames = located(rom.located().speciesNames, places.speciesNamesProblem);
    if (places.speciesNames) {
        places.speciesNameBytes = rom.located().speciesNames.place->recordBytes;
    }
    places.battleMoves = located(rom.located().battleMoves, places.battleMovesProblem);
    if (places.battleMoves) {
        places.battleMoveRecords = rom.located().battleMoves.place->records;
    }
    return places;
}

LearnerTables LearnerTables::Read(const RomImage& rom, const LearnerPlaces& places)
{
    LearnerTables tables;
    auto bytesAt = [&](const char* table, const LearnerPlace& place, std::size_t size,
                       std::string& problem) -> std::optional<std::vector<std::uint8_t>> {
        try {
            return rom.readTableBytes(table, place.offset, size);
        } catch (const RomError& error) {
            problem = std::string(error.what()) + " (from " + place.origin + ")";
            return std::nullopt;
        }
    };

    tables.m_compatibilityPlace = places.compatibility;
    tables.m_compatibilityProblem = places.compatibilityProblem;
    if (places.compatibility) {
        tables.readCompatibility(rom);
    }

    tables.m_speciesNamesProblem = places.speciesNamesProblem;
    if (places.speciesNames) {
        const std::size_t size = std::size_t(kSpeciesCount) * std::size_t(places.speciesNameBytes);
        if (const auto bytes = bytesAt("the species names", *places.speciesNames, size,
                                       tables.m_speciesNamesProblem)) {
            const Charset charset = places.charset;
            // A byte without a character of the language's table decodes to nothing here, so
            // that the check refuses it.
            const GameTextDecoder decode = [charset](std::span<const std::uint8_t> record) {
                const GameTextRecord decoded = DecodeRecord(record, charset);
                return decoded.unknownBytes > 0 ? std::string() : decoded.text;
            };
            if (const auto why =
                    CheckSpeciesNameBytes(*bytes, places.speciesNameBytes, kSpeciesCount, decode)) {
                tables.m_speciesNamesProblem =
                    failedCheck("the species names", *places.speciesNames, *why);
            } else {
                tables.m_speciesNames = DecodeSpeciesNames(*bytes, places.speciesNameBytes, decode);
            }
        }
    }

    tables.m_battleMovesProblem = places.battleMovesProblem;
    if (places.battleMoves) {
        const std::size_t size = std::size_t(places.battleMoveRecords) * kBattleMoveRecordBytes;
        if (const auto bytes = bytesAt("the battle moves", *places.battleMoves, size,
                                       tables.m_battleMovesProblem)) {
            if (const auto why = CheckBattleMoveBytes(*bytes, places.battleMoveRecords)) {
                tables.m_battleMovesProblem =
                    failedCheck("the battle moves", *places.battleMoves, *why);
            } else {
                tables.m_battleMoves = DecodeBattleMoves(*bytes);
            }
        }
    }

    tables.m_hmEntries = ReadHmEntries(rom, tables.m_hmEntriesProblem);
    if (rom.tmTable()) {
        tables.m_hmEntriesOffset = rom.tmTable()->offset + 2 * std::int64_t(kTmMachines);
    }

    if (!HasHmMoveList(rom.identity().gameCode)) {
        tables.m_hmMoveListProblem = "only FireRed and LeafGreen keep an HM move list";
    } else if (!tables.m_hmEntries) {
        tables.m_hmMoveListProblem = "without the HM entries it cannot be recognised";
    } else {
        // The list has no pointer of its own to follow: the one aligned copy of the HMs' moves
        // and the end mark in the whole file is it.
        std::vector<std::uint8_t> image;
        try {
            image = rom.readTableBytes("the ROM", 0, std::size_t(rom.identity().size));
        } catch (const RomError& error) {
            tables.m_hmMoveListProblem = error.what();
            return tables;
        }
        tables.m_hmMoveList = FindHmMoveList(image, *tables.m_hmEntries, rom.tmTable()->offset);
        if (!tables.m_hmMoveList) {
            tables.m_hmMoveListProblem = "no one place holds HM01..HM08's moves followed by 0xFFFF";
        }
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
    const std::int64_t offset = rom.tmTable()->offset + 2 * std::int64_t(kTmMachines);
    try {
        const std::vector<std::uint8_t> bytes =
            rom.readTableBytes(kHmEntriesName, offset, 2 * kHmEntries);
        HmEntries hms{};
        for (int i = 0; i < kHmEntries; ++i) {
            hms[std::size_t(i)] = std::uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
            if (hms[std::size_t(i)] < 1 || hms[std::size_t(i)] > kMoveCount) {
                throw RomError(std::string(kHmEntriesName) + " at " + HexOffset(offset) + " hold " +
                               std::to_string(hms[std::size_t(i)]) + " for " +
                               MachineLabel(kTmMachines + i) + ", no move of 1.." +
                               std::to_string(kMoveCount));
            }
        }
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
    const LearnerPlace& place = *m_compatibilityPlace;
    try {
        m_compatibilityBytes =
            rom.readTableBytes(kCompatibilityName, place.offset,
                               std::size_t(kSpeciesCount) * kCompatibilityRecordBytes);
    } catch (const RomError& error) {
        m_compatibilityProblem = std::string(error.what()) + " (from " + place.origin + ")";
        return;
    }
    if (const auto why = CheckCompatibilityBytes(m_compatibilityBytes)) {
        m_compatibilityProblem = failedCheck(kCompatibilityName, place, *why);
        return;
    }
    m_compatibilityProblem.clear();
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
    std::vector<std::string> numbersOnly(kSpeciesCount);
    try {
        return FindSpecies(numbersOnly, text);
    } catch (const RomError&) {
        throw RomError("'" + std::string(text) + "' is no species number of 1.." +
                       std::to_string(kSpeciesCount - 1) +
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
    if (wanted.size() != std::size_t(kSpeciesCount) || wanted[0] != 0 ||
        std::any_of(wanted.begin(), wanted.end(), [](LearnMask m) { return m & ~kMachineBits; })) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "the masks to save are no compatibility table; nothing was written");
    }
    const std::vector<ByteChange> changes = m_compatibility->changesTo(wanted);
    try {
        TableSaveReport report = rom.saveTableBytes(
            kCompatibilityName, m_compatibilityPlace->offset, m_compatibilityBytes, changes);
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
    if (move < 1 || move > kMoveCount) {
        throw SaveError(SaveError::Outcome::Unchanged,
                        "move " + std::to_string(move) + " is not one of 1.." +
                            std::to_string(kMoveCount) + "; nothing was written");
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
            reports.push_back(rom.saveTableBytes(kHmMoveListName, *m_hmMoveList, list,
                                                 HmMoveListChanges(list, wanted)));
        } catch (const SaveError& error) {
            throw SaveError(error.outcome(), reports.front().describe() + ", but " +
                                                 kHmMoveListName +
                                                 " was not brought in line: " + error.what());
        }
    }
    return reports;
}

} // namespace rom
