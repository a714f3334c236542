#pragma once

// The Learners window's Export and Import: the session's whole compatibility (TMs, HMs and the
// tutors where the game has them) as a CSV or JSON sheet, and a sheet read back, compared with the
// ROM cell by cell and, once the user agrees, written with one save a table and one message, as
// quillane-tm's export and import do.

#include "editor/session.h"
#include "rom/learn_sheet.h"

#include <filesystem>
#include <string>
#include <vector>

namespace editor {

struct SheetResult {
    bool done = false;
    std::string message;
};

// Writes the sheet to path, a new file, in the format its extension names (".json" for JSON,
// CSV otherwise).
SheetResult ExportLearnSheet(Session& session, const std::filesystem::path& path);

struct SheetImport {
    // The cells the file sets otherwise than the ROM.
    std::vector<rom::SheetChange> changes;
    // Why the file cannot be imported (it cannot be read, or names a species, machine or value
    // the ROM does not have, with the line); empty when it can.
    std::string problem;
    // "3 cells would change (species, machine, old -> new):" and a line a change; without
    // changes, that the file changes nothing.
    std::string preview;
};

// Reads path and compares it with the ROM; refuses a file that names a species or machine the
// ROM does not have, with its line.
SheetImport ReadLearnSheet(Session& session, const std::filesystem::path& path);

// Writes what ReadLearnSheet found; one message says what was written.
SheetResult SaveLearnSheet(Session& session, const std::filesystem::path& path,
                           const std::vector<rom::SheetChange>& changes);

} // namespace editor
