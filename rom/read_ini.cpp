/*
 * Looks one key up in a freshly read profile and turns a missing value into empty text.
 */
#include "rom/read_ini.h"

#include "rom/profile.h"

namespace rom {

std::string ReadIniValue(const std::filesystem::path& profile, std::string_view section,
                         std::string_view key)
{
    return ProfileText::Read(profile).find(section, key).value.value_or(std::string());
}

} // namespace rom
