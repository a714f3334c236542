#include "rom/profile_locator.h"

#include "rom/file_access.h"
#include "rom/hex_functions.h"
#include "rom/profile.h"

#include <system_error>

namespace rom {
namespace {

bool isRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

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

std::filesystem::path LocateProfile(const std::filesystem::path& dataFolder, std::string_view code,
                                    int revision)
{
    if (!IsValidGameCode(code)) {
        throw RomError("\"" + std::string(code) +
                       "\" is not a game code of four letters or digits");
    }
    const std::filesystem::path base = dataFolder / (std::string(code) + ".ini");
    std::filesystem::path profile = base;
    if (revision != 0) {
        const std::filesystem::path own =
            dataFolder / (std::string(code) + "-" + std::to_string(revision) + ".ini");
        if (isRegularFile(own)) {
            profile = own;
        } else if (!isRegularFile(base)) {
            throw RomError("no profile for game code " + std::string(code) + " revision " +
                           std::to_string(revision) + " at " + own.string() + " or " +
                           base.string());
        }
    }
    if (!isRegularFile(profile)) {
        throw RomError("no profile for game code " + std::string(code) + " at " + profile.string());
    }
    CheckProfileRevision(profile, revision);
    return profile;
}

RomProfile LocateRomProfile(const std::filesystem::path& dataFolder,
                            const std::filesystem::path& rom)
{
    RomProfile result;
    result.gameCode = ReadGameCode(rom);
    result.revision = ReadRevision(rom);
    result.profile = LocateProfile(dataFolder, result.gameCode, result.revision);
    return result;
}

void CheckProfileRevision(const std::filesystem::path& profile, int revision)
{
    const ProfileValues values = ReadProfile(profile);
    if (!values.revisionProblem.empty()) {
        throw RomError(values.revisionProblem);
    }
    if (values.revision && values.revision->value != revision) {
        throw RomError("revision " + std::to_string(revision) + " is not covered by profile " +
                       profile.string() + ", which is made for revision " +
                       std::to_string(values.revision->value));
    }
}

} // namespace rom
