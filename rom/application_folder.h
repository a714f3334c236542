#pragma once

#include <filesystem>

namespace rom {

// The folder that holds the running executable (symbolic links resolved), where Data/ lives.
// Throws RomError when the system cannot tell.
std::filesystem::path ApplicationFolder();

} // namespace rom
