#pragma once

// The tables as the game's own code reads them: for each table kind, the places its routines'
// literals lead to, most-read first, with the routines that read each. A retail version's
// routines are read where the facts place them; the tables none of them names send the whole
// file through one search of every signature (a hack that moved its code, a version the facts do
// not hold). The locator verifies each place before it uses one.

#include "rom/code_reader.h"
#include "rom/file_access.h"
#include "rom/whole_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rom {

struct CodeTarget {
    std::int64_t offset = 0;
    // The routines whose literal leads here, the first one named in messages.
    std::vector<RoutineReading> readings;
};

struct CodeFinding {
    FactTable table = FactTable::MoveNames;
    // Every place some routine of the table leads to, the most-read first.
    std::vector<CodeTarget> targets;
};

struct CodeFindings {
    std::vector<CodeFinding> tables;
    // Whether the file was searched whole, and why a search could not be made.
    bool searched = false;
    std::string searchProblem;

    const CodeFinding* of(FactTable table) const;
};

// Looks for the routines of the tables wanted in the open file (size bytes) of this game code and
// revision; a search reads the file through whole, which the caller's later passes share. Throws
// nothing: a file that cannot be read is searchProblem.
CodeFindings FindTablesThroughCode(const FileHandle& file, std::int64_t size, WholeFile& whole,
                                   const std::string& gameCode, int revision,
                                   std::span<const FactTable> wanted);

// "the game's routine CanMonLearnTMHM at 0x43C2C (its literal at 0x43C68)", with "and 2 other
// routines" where more lead to the same place.
std::string DescribeTarget(const CodeTarget& target);

} // namespace rom
