#pragma once

// What the windows teach from: a machine (TM01..TM50, HM01..HM08, by its entry of the TM/HM list)
// or a move tutor (TUTOR01.., in the games that have them). Both are edited the same way, through
// the session's tables and the ROM object's one save engine.

#include "rom/tmhm_compatibility.h"

#include <string>

namespace editor {

struct Teacher {
    bool tutor = false;
    // The machine's entry of the TM/HM list (0..57 for TM01..HM08 in the retail games, 0..107
    // for TM01..HM08 in a hack base with 100 TMs), 0.. for TUTOR01...
    int index = 0;

    static Teacher Machine(int machine) { return {false, machine}; }
    static Teacher Tutor(int tutor) { return {true, tutor}; }

    // "TM24", "HM03", "TUTOR05", a machine as the game's set numbers it.
    std::string label(const rom::MachineSet& set = {}) const;
    bool operator==(const Teacher&) const = default;
};

} // namespace editor
