#pragma once

// The one way quillane-tm prints a machine: list, set and can print TM01..TM50 and HM01..HM08
// alike, as <TM/HM><TAB><move number><TAB><move name> or as a JSON object.

#include "rom/rom_image.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane_tm {

struct MachineRow {
    // 0..49 for TM01..TM50, 50..57 for HM01..HM08.
    int machine = 0;
    // nullopt when the entry could not be read (HM entries that fail their check).
    std::optional<unsigned> move;
    // Empty for a move number with no name in the move list.
    std::string name;
};

// A name as one line of text output, whatever bytes it holds: control characters (a 0xFE line
// break decodes to CR LF) are written as escapes.
std::string OneLine(std::string_view name);

// The row of machine with that move: moveNames[k] names move k + 1.
MachineRow MachineRowOf(int machine, std::optional<unsigned> move,
                        const std::vector<std::string>& moveNames);

// "TM24\t85\tTHUNDERBOLT\n"; "?" stands for a move that could not be read.
std::string MachineRowLine(const MachineRow& row);
// {"<labelKey>": "TM24", "move": 85, "name": "THUNDERBOLT"}, with "move": null for a move that
// could not be read.
std::string MachineRowJson(const MachineRow& row, std::string_view labelKey);

// Every machine of the ROM: the TMs from its TM table, read afresh, and the HMs as the entries
// after TM50 hold them when they pass their check. Throws rom::RomError without a TM table.
std::vector<MachineRow> MachineRowsOf(const rom::RomImage& image,
                                      const std::vector<std::string>& moveNames);

} // namespace quillane_tm
