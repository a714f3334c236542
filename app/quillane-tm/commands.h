#pragma once

#include "app/quillane-tm/command_line.h"

#include <filesystem>
#include <ostream>

namespace quillane_tm {

// Runs one parsed command with the profiles of dataFolder. Throws rom::RomError on a failure,
// after which the ROM is as it was.
void RunCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                std::ostream& out);

} // namespace quillane_tm
