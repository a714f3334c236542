#pragma once

// The tables the game's own code reads: its routines, found by their signatures, and the address
// each one's literal rule leads to. A retail version's routines are looked at where the facts
// place them, with a few small reads; any other image (a hack that moved code, a version the
// facts do not hold) is searched whole, every signature in one pass.

#include "rom/code_facts.h"
#include "rom/file_access.h"
#include "rom/literal_rule.h"
#include "rom/routine_search.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rom {

// One routine that reads a table, and where its literal says the table lies.
struct RoutineReading {
    std::uint16_t signature = 0;
    std::int64_t match = 0;
    LiteralFinding literal;
    // The table's file offset: the literal less the cartridge's GBA address.
    std::int64_t target = 0;

    const CodeSignature& facts() const { return CodeSignatures()[signature]; }
};

// The search over every signature of the facts, made once.
const RoutineSearch& CodeSignatureSearch();

// Whether a signature was checked in a version of this game code: the same code first (German
// and English Ruby read their tables with the same bytes but other literals), the same game
// (the first three letters) when no version of the code is known.
bool SignatureServes(const CodeSignature& signature, std::string_view gameCode);

// The routines of the table at the places the facts give for the version, each checked against
// its signature and its rule applied; empty for a version the facts do not hold. Reads only the
// routines' bytes.
std::vector<RoutineReading> ReadRoutinesAtKnownPlaces(const FileHandle& file, std::int64_t size,
                                                      VersionId version, FactTable table);

// Every routine of the game code's signatures in the whole file, with its rule applied; a
// routine whose rule leads to no ROM address inside the file is left out. landmarks, when given,
// gets the file's landmarks, noted in the same pass.
std::vector<RoutineReading> SearchRoutines(std::span<const std::uint8_t> file,
                                           std::string_view gameCode,
                                           Landmarks* landmarks = nullptr);

} // namespace rom
