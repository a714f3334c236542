/*
 * Turns the table places held by an opened ROM image into profile text, and writes that text to a
 * new file. The text is built whole in memory: comment lines first, then the sections, where an
 * optional table that has no place leaves its section out. The disk is touched after that, the
 * folder before the file.
 */
#include "rom/written_profile.h"

#include "platform/folders.h"
#include "rom/file_access.h"
#include "rom/table_locator.h"

#include <system_error>

namespace rom {

std::string LocatedProfileText(const RomImage& image)
{
    const LocatedTables& located = image.located();
    // Comments come first: a "[" in a line ends a section, so none stands between the keys.
    std::string text = "; Written by quillane-tm locate for " + image.identity().gameCode +
                       " revision " + std::to_string(image.identity().revision) +
                       (image.game() ? ", " + image.game()->describe() : std::string()) + "\r\n";
    // A table without a place gets no comment line, so the list names just the finds and how each
    // was made.
    for (const TableFinding& finding : located.all) {
        if (finding.place) {
            text += "; " + TableName(finding.kind) + " found by " +
                    std::string(SourceName(finding.place->source())) + "\r\n";
        }
    }
    const TablePlace& names = image.moveNames();
    // The move names are written without a test, unlike the tables below. Their count is one less
    // than the table's records: 355 records give count=354.
    text += "[Nameoffset]\r\noffset=" + std::to_string(names.usedBegin()) +
            "\r\nlength=" + std::to_string(names.recordBytes) +
            "\r\ncount=" + std::to_string(names.records - 1) + "\r\n";
    if (image.tmTable()) {
        text += "[Dataoffset]\r\noffset=" + std::to_string(image.tmTable()->offset) +
                "\r\ncount=" + std::to_string(image.tmTable()->records) + "\r\n";
    }
    if (located.compatibility().place) {
        text +=
            "[Compatibility]\r\noffset=" + std::to_string(located.compatibility().place->offset) +
            "\r\n";
    }
    if (const std::optional<TablePlace>& species = located.speciesNames().place) {
        text += "[Speciesnames]\r\noffset=" + std::to_string(species->offset) +
                "\r\nlength=" + std::to_string(species->recordBytes) +
                "\r\ncount=" + std::to_string(species->records) + "\r\n";
    }
    if (located.battleMoves().place) {
        text += "[Battlemoves]\r\noffset=" + std::to_string(located.battleMoves().place->offset) +
                "\r\n";
    }
    if (located.items().place) {
        text += "[Items]\r\noffset=" + std::to_string(located.items().place->offset) + "\r\n";
    }
    if (located.moveDescriptions().place) {
        text += "[Movedescriptions]\r\noffset=" +
                std::to_string(located.moveDescriptions().place->offset) + "\r\n";
    }
    text += "[Rom]\r\nrevision=" + std::to_string(image.identity().revision) + "\r\n";
    return text;
}

namespace {

// The user's profile folder is made when a profile is written into it, as on a machine where
// nothing was kept there yet; any other missing folder is a mistyped path, and refused.
void makeTheUsersProfileFolderFor(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    const std::filesystem::path users = platform::UserProfileFolder();
    std::error_code error;
    // A bare file name has an empty parent and needs no folder. The folder is still missing when
    // compared, so weakly_canonical resolves the part that exists and normalizes the rest; a
    // relative path or one with ".." can then still match.
    if (folder.empty() || users.empty() || std::filesystem::exists(folder, error) ||
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder), error) !=
            std::filesystem::weakly_canonical(users, error)) {
        return;
    }
    // False alone is no failure: create_directories also returns it, with no error set, when the
    // folder has appeared since the check above.
    if (!std::filesystem::create_directories(folder, error) && error) {
        throw RomError("cannot create the user profile folder " + folder.string() + ": " +
                       error.message());
    }
}

} // namespace

void WriteLocatedProfile(const std::filesystem::path& file, const RomImage& image)
{
    // Built before the folder is made, so an exception here leaves the disk unchanged.
    const std::string text = LocatedProfileText(image);
    makeTheUsersProfileFolderFor(file);
    WriteNewFile(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace rom
