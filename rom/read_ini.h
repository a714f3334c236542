#pragma once

// Module ReadINI: one lookup in an offset profile, read afresh at every call.

#include "rom/rom_error.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rom {

// The text after "=" of the first line that begins with key + "=" inside the first section headed
// exactly "[section]"; section and key match without regard to case, the value is returned as the
// file has it. The empty text when the key is not in the section. A UTF-8 byte-order mark at the
// start of the file is no part of the text. Throws ProfileError when the profile cannot be opened
// or read; never creates or changes the file.
std::string ReadIniValue(const std::filesystem::path& profile, std::string_view section,
                         std::string_view key);

} // namespace rom
