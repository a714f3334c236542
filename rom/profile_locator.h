#pragma once

// Finds the offset profile of a ROM in the profile folders, the user's own before the shipped
// Data/: <code>-<r>.ini for a revision r that has its own profile (Ruby and Sapphire revision 2
// also take revision 1's, whose layout they share), then <code>.ini. A profile whose "[Rom]"
// "revision" names another revision is passed over, with the reason kept.

#include "rom/cartridge_header.h"
#include "rom/rom_error.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

// True for exactly four ASCII letters or digits: the only codes a profile path is built from.
bool IsValidGameCode(std::string_view code);

// The revision byte at 0xBC. Throws RomError when the file cannot be opened or is too short.
int ReadRevision(const std::filesystem::path& rom);

struct ProfileSearch {
    // The profile that covers the ROM; empty when none does.
    std::filesystem::path profile;
    // Every path looked at, in order.
    std::vector<std::filesystem::path> looked;
    // Why a profile that exists was passed over.
    std::vector<std::string> passedOver;
};

// Looks through the folders in order. layoutRevision is the revision whose layout the ROM shares
// (its own revision for all but Ruby and Sapphire revision 2). Throws RomError for a code that is
// not four letters or digits.
ProfileSearch FindProfile(const std::vector<std::filesystem::path>& folders, std::string_view code,
                          int revision, int layoutRevision);

// The profile in dataFolder that covers a game code and revision; throws RomError, naming the
// paths looked at and every profile passed over, when none does.
std::filesystem::path LocateProfile(const std::filesystem::path& dataFolder, std::string_view code,
                                    int revision);

// Throws RomError when the profile states a revision in "[Rom]" "revision" other than revision
// (or the layout revision), or one that is not a revision. A profile without that key covers every
// revision.
void CheckProfileRevision(const std::filesystem::path& profile, int revision, int layoutRevision);

} // namespace rom
