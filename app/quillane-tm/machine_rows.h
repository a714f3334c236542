#pragma once

// The one way quillane-tm prints a machine: list, set and can print TM01..TM50 and HM01..HM08
// alike, as <TM/HM><TAB><move number><TAB><move name> or as a JSON object.

#include "rom/machine_rows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane_tm {

// A name as one line of text output, whatever bytes it holds: control characters (a 0xFE line
// break decodes to CR LF) are written as escapes, as a game byte without a character already is
// (\xFC); no character of the game's tables is a backslash, so none is doubled.
std::string OneLine(std::string_view name);

// "TM24\t85\tTHUNDERBOLT\n"; "?" stands for a move that could not be read.
std::string MachineRowLine(const rom::MachineRow& row);
// {"machine": "TM24", "move": 85, "move_name": "THUNDERBOLT"}, with "move": null for a move that
// could not be read: the keys every command's JSON names a machine and its move with.
std::string MachineRowJson(const rom::MachineRow& row);

} // namespace quillane_tm
