#include "rom/profile_locator.h"

#include "rom/hex_functions.h"
#include "rom/numeric_text.h"
#include "rom/read_ini.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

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
    // Non-blocking: a FIFO must not stall the open (see ReadGameCode).
    const int fd = rom.empty() ? -1 : ::open(rom.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        throw RomError("cannot open " + rom.string() + ": " +
                       std::strerror(rom.empty() ? ENOENT : errno));
    }
    unsigned char revision = 0;
    ssize_t got;
    do {
        got = ::pread(fd, &revision, 1, kRevisionOffset);
    } while (got < 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    if (got != 1) {
        throw RomError(got < 0 ? "cannot read " + rom.string() + ": " + std::strerror(error)
                               : rom.string() + " is too short for a cartridge header");
    }
    return revision;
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
    const std::string stated = ReadIniValue(profile, "Rom", "revision");
    if (stated.empty()) {
        return;
    }
    const std::optional<std::int32_t> madeFor = FullInt32(stated);
    if (!madeFor) {
        throw RomError("profile " + profile.string() + " states revision \"" + stated +
                       "\", which is not a number");
    }
    if (*madeFor != revision) {
        throw RomError("revision " + std::to_string(revision) + " is not covered by profile " +
                       profile.string() + ", which is made for revision " +
                       std::to_string(*madeFor));
    }
}

} // namespace rom
