/*
 * Turns the session's learner tables into a sheet file and takes a sheet back in two steps. Export
 * and comparison both get their sheet from sheetOf, so they work from the same tables.
 * ReadLearnSheet only compares, and returns the differing cells with a preview; SaveLearnSheet is
 * given such a list and does the writing. A RomError thrown on the way ends as text in the
 * returned result.
 */
#include "editor/learner_sheets.h"

#include "rom/compatibility_sheet.h"
#include "rom/file_access.h"
#include "rom/rom_error.h"

#include <cerrno>

namespace editor {
namespace {

// A sheet is at most a few hundred KiB; anything much larger is no sheet.
constexpr std::size_t kMostSheetBytes = 16 * 1024 * 1024;
// The preview names this many changes, then how many more there are.
constexpr std::size_t kPreviewLines = 40;

// Asks for the tables before the reason, because it is the call to learnerTables() that sets
// learnerTablesProblem(). Tables that are not null mean a ROM is open, so tutorTables() gives a
// pointer here too, though what it points to may be unusable.
rom::LearnSheet sheetOf(Session& session)
{
    rom::LearnerTables* tables = session.learnerTables();
    if (tables == nullptr) {
        throw rom::RomError("the learner tables cannot be read: " + session.learnerTablesProblem());
    }
    return rom::CompatibilitySheet(*tables, session.tutorTables());
}

} // namespace

SheetResult ExportLearnSheet(Session& session, const std::filesystem::path& path)
{
    // The comparison is exact: "moves.json" gives JSON, while "moves.JSON" or a name without an
    // extension gives CSV.
    const rom::SheetFormat format =
        path.extension() == ".json" ? rom::SheetFormat::Json : rom::SheetFormat::Csv;
    try {
        const rom::LearnSheet sheet = sheetOf(session);
        const std::string text = rom::WriteLearnSheet(sheet, format);
        rom::WriteNewFile(
            path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return {true, "Exported " + std::to_string(sheet.rows.size()) + " species and " +
                          std::to_string(sheet.machines.size()) + " machines to " + path.string() +
                          (format == rom::SheetFormat::Json ? " (JSON)." : " (CSV).")};
    } catch (const rom::RomError& error) {
        return {false, std::string("Nothing was exported: ") + error.what() + "."};
    }
}

SheetImport ReadLearnSheet(Session& session, const std::filesystem::path& path)
{
    // The list of changes is empty after a failure as well as for a sheet that changes nothing, so
    // a caller has to look at problem first.
    SheetImport result;
    const rom::FileHandle file = rom::FileHandle::Open(path, rom::FileHandle::Mode::Read);
    std::string text;
    if (!file.isOpen() || !file.readToEnd(text, kMostSheetBytes)) {
        result.problem = "cannot read " + path.string() + ": " +
                         rom::SystemReason(file.isOpen() ? errno : file.error());
        return result;
    }
    if (text.size() > kMostSheetBytes) {
        result.problem = path.string() + " is larger than any compatibility table";
        return result;
    }
    try {
        result.changes = rom::CompareLearnSheet(sheetOf(session), text);
    } catch (const rom::SheetError& error) {
        // An error in the sheet is put behind the sheet's path; a RomError, such as sheetOf's
        // about unreadable tables, is not about the sheet and stands alone.
        result.problem = path.string() + ", " + error.what() + "; nothing was written";
        return result;
    } catch (const rom::RomError& error) {
        result.problem = error.what();
        return result;
    }
    if (result.changes.empty()) {
        result.preview = path.string() + " sets every cell as the ROM holds it: nothing to write.";
        return result;
    }
    const std::size_t count = result.changes.size();
    result.preview = std::to_string(count) + (count == 1 ? " cell" : " cells") +
                     " would change (species, machine, old -> new):";
    // With 43 changes this describes 40 and the line below adds "... and 3 more"; result.changes
    // still holds all 43.
    for (std::size_t i = 0; i < count && i < kPreviewLines; ++i) {
        result.preview += "\n" + rom::DescribeSheetChange(result.changes[i]);
    }
    if (count > kPreviewLines) {
        result.preview += "\n... and " + std::to_string(count - kPreviewLines) + " more";
    }
    return result;
}

// Works from the list alone: path is named in the message, but the file is not read again. A
// LearnersEditor open meanwhile keeps its own checks until its reload() is called.
SheetResult SaveLearnSheet(Session& session, const std::filesystem::path& path,
                           const std::vector<rom::SheetChange>& changes)
{
    rom::LearnerTables* tables = session.learnerTables();
    if (session.rom() == nullptr || tables == nullptr) {
        return {false, "Nothing was imported: the learner tables cannot be read."};
    }
    try {
        const std::vector<rom::TableSaveReport> reports =
            rom::SaveSheetChanges(*session.rom(), *tables, session.tutorTables(), changes);
        std::string message = "Imported " + path.string() + ": " + std::to_string(changes.size()) +
                              (changes.size() == 1 ? " cell" : " cells") + " changed";
        for (const rom::TableSaveReport& report : reports) {
            message += "; " + report.describe();
        }
        return {true, message + "."};
    } catch (const rom::RomError& error) {
        return {false, std::string("Nothing was imported: ") + error.what() + "."};
    }
}

} // namespace editor
