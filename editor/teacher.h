#pragma once

// What the windows teach from: a machine (TM01..TM50, HM01..HM08, by its entry of the TM/HM list)
// or a move tutor (TUTOR01.., in the games that have them). Both are edited the same way, through
// the session's tables and the ROM object's one save engine.

#include <string>

namespace editor {

struct Teacher {
    bool tutor = false;
    // 0..57 for TM01..HM08, 0.. for TUTOR01...
    int index = 0;

    static Teacher Machine(int machine) { return {false, machine}; }
    static Teacher Tutor(int tutor) { return {true, tutor}; }

    // "TM24", "HM03", "TUTOR05".
    std::string label() const;
    bool operator==(const Teacher&) const = default;
};

} // namespace editor
