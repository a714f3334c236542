/*
 * Chooses the profile for a game code and revision by trying file names from the most specific to
 * the general, folder by folder. The first regular file whose revision check passes wins; one
 * whose check throws a RomError is noted and passed over. FindProfile returns an empty path when
 * nothing fits, and LocateProfile turns that into an error listing the places tried and the notes.
 */
#include "rom/profile_locator.h"

#include "rom/file_access.h"
#include "rom/hex_functions.h"
#include "rom/profile.h"

#include <system_error>

namespace rom {
namespace {

bool isRegularFile(const std::filesystem::path& path)
{
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string joinPaths(const std::vector<std::filesystem::path>& paths)
{
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Three paths read "a, b or c".
        text += (i == 0 ? "" : i + 1 == paths.size() ? " or " : ", ") + paths[i].string();
    }
    return text;
}

} // namespace

// The code becomes part of a file name, so separators and dots must not get in.
bool IsValidGameCode(std::string_view code)
{
    if (code.size() != 4) {
        return false;
    }
    for (const char c : code) {
        const bool letterOrDigit =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

int ReadRevision(const std::filesystem::path& rom)
{
    const FileHandle file = FileHandle::Open(rom, FileHandle::Mode::Read);
    RequireRegularFile(file, rom);
    return ReadRevisionOf(file, rom);
}

ProfileSearch FindProfile(const std::vector<std::filesystem::path>& folders, std::string_view code,
                          int revision, int layoutRevision)
{
    if (!IsValidGameCode(code)) {
        throw RomError("\"" + std::string(code) +
                       "\" is not a game code of four letters or digits");
    }
    std::vector<std::string> names;
    // For code ABCD with revision 2 and layout revision 1 the names are ABCD-2.ini, ABCD-1.ini and
    // ABCD.ini; revision 0 has no numbered name.
    if (revision != 0) {
        names.push_back(std::string(code) + "-" + std::to_string(revision) + ".ini");
    }
    if (layoutRevision != revision && layoutRevision != 0) {
        names.push_back(std::string(code) + "-" + std::to_string(layoutRevision) + ".ini");
    }
    names.push_back(std::string(code) + ".ini");

    ProfileSearch search;
    // Folders come before names: a general profile in an earlier folder beats a numbered one in a
    // later folder.
    for (const std::filesystem::path& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        for (const std::string& name : names) {
            const std::filesystem::path candidate = folder / name;
            // Recorded before the file test, so the error can also list places where nothing was
            // found.
            search.looked.push_back(candidate);
            if (!isRegularFile(candidate)) {
                continue;
            }
            try {
                CheckProfileRevision(candidate, revision, layoutRevision);
            } catch (const RomError& passedOver) {
                search.passedOver.push_back(passedOver.what());
                continue;
            }
            search.profile = candidate;
            return search;
        }
    }
    return search;
}

std::filesystem::path LocateProfile(const std::filesystem::path& dataFolder, std::string_view code,
                                    int revision)
{
    // Passing the revision twice rules out a substitute layout revision.
    const ProfileSearch search = FindProfile({dataFolder}, code, revision, revision);
    if (search.profile.empty()) {
        std::string reason = "no profile for game code " + std::string(code) +
                             (revision != 0 ? " revision " + std::to_string(revision) : "") +
                             " at " + joinPaths(search.looked);
        for (const std::string& note : search.passedOver) {
            reason += "; " + note;
        }
        throw RomError(reason);
    }
    return search.profile;
}

void CheckProfileRevision(const std::filesystem::path& profile, int revision, int layoutRevision)
{
    const ProfileValues values = ReadProfile(profile);
    if (!values.revisionProblem.empty()) {
        throw RomError(values.revisionProblem);
    }
    // A profile that states no revision fits them all; a stated one must equal either the revision
    // or the layout revision.
    if (values.revision && values.revision->value != revision &&
        values.revision->value != layoutRevision) {
        throw RomError("revision " + std::to_string(revision) + " is not covered by profile " +
                       profile.string() + " line " + std::to_string(values.revision->line) +
                       ", which is made for revision " + std::to_string(values.revision->value));
    }
}

} // namespace rom
