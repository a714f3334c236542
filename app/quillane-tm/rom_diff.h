#pragma once

// What differs between two ROMs, at the level of their tables: the machines whose moves differ,
// the species whose compatibility differs, the moves and species renamed, and every other byte
// that differs, each stretch named by where it lies (a table's record, a header field, a pointer
// to a table, or the nearest table before it).

#include "rom/rom_image.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillane_tm {

// Machines are compared by their labels, so that HM01 is HM01 in a game with 50 TMs and in one
// with 100.
struct MachineDifference {
    // "TM100", "HM08".
    std::string label;
    // nullopt where the ROM's entry could not be read, or the ROM has no such machine (absent).
    std::optional<unsigned> before;
    std::optional<unsigned> after;
    bool absentBefore = false;
    bool absentAfter = false;
};

struct CompatibilityDifference {
    int species = 0;
    std::string name;
    // The machines the second ROM's species learns and the first's does not, and the reverse:
    // "TM26" where both ROMs give the bit to that machine, "bit 55" where either does not
    // know which machine the bit stands for.
    std::vector<std::string> learns;
    std::vector<std::string> forgets;
};

struct NameDifference {
    int number = 0;
    std::string before;
    std::string after;
};

struct ByteDifference {
    std::int64_t offset = 0;
    std::int64_t size = 0;
    // "the cartridge header's title", "the battle-move table, move 58 (ICE BEAM)", "outside any
    // known table, 0x40 bytes after the TM table".
    std::string where;
};

struct RomDifferences {
    std::vector<MachineDifference> machines;
    std::vector<CompatibilityDifference> compatibility;
    std::vector<NameDifference> moves;
    std::vector<NameDifference> species;
    // The differing bytes no line above accounts for.
    std::vector<ByteDifference> bytes;
    // What could not be compared, and why.
    std::vector<std::string> notes;
    // The move names of each ROM, for the machines' lines.
    std::vector<std::string> movesBefore;
    std::vector<std::string> movesAfter;

    bool empty() const
    {
        return machines.empty() && compatibility.empty() && moves.empty() && species.empty() &&
               bytes.empty();
    }
};

// Opens both ROMs as the other commands do and compares them. Throws rom::RomError when either
// cannot be opened.
RomDifferences CompareRoms(const std::filesystem::path& before, const std::filesystem::path& after,
                           const rom::OpenOptions& options);

} // namespace quillane_tm
