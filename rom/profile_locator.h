#pragma once

// Finds the offset profile of a ROM: Data/<code>.ini for revision 0, Data/<code>-<r>.ini for a
// revision r that has its own profile, and refuses a profile whose "[Rom]" "revision" names another
// revision. Every failure is a RomError whose text names the reason.

#include "rom/cartridge_header.h"
#include "rom/rom_error.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace rom {

struct RomProfile {
    std::string gameCode;
    int revision = 0;
    std::filesystem::path profile;
};

// True for exactly four ASCII letters or digits: the only codes a profile path is built from.
bool IsValidGameCode(std::string_view code);

// The revision byte at 0xBC. Throws RomError when the file cannot be opened or is too short.
int ReadRevision(const std::filesystem::path& rom);

// The profile that covers a game code and revision in dataFolder; checks that the file exists and
// that its stated revision, if any, is this one.
std::filesystem::path LocateProfile(const std::filesystem::path& dataFolder, std::string_view code,
                                    int revision);

// Reads the ROM's game code and revision and locates its profile.
RomProfile LocateRomProfile(const std::filesystem::path& dataFolder,
                            const std::filesystem::path& rom);

// Throws RomError when the profile states a revision in "[Rom]" "revision" other than revision, or
// one that is not a number. A profile without that key covers every revision.
void CheckProfileRevision(const std::filesystem::path& profile, int revision);

} // namespace rom
