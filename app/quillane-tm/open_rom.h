#pragma once

// The one way every command of quillane-tm opens a ROM: the profiles of the user's own folder
// first, then those of Data/ beside the program, or the one profile named with --profile.

#include "app/quillane-tm/command_line.h"
#include "rom/learner_tables.h"
#include "rom/rom_image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quillane_tm {

rom::OpenOptions OpenOptionsFor(const Invocation& invocation,
                                const std::filesystem::path& dataFolder);

rom::RomImage OpenRom(const Invocation& invocation, const std::filesystem::path& dataFolder,
                      const std::filesystem::path& path);

struct RomWithLearners {
    rom::RomImage image;
    rom::LearnerTables tables;
    // moveNames[k] names move k + 1.
    std::vector<std::string> moveNames;
};

// The ROM with its learner tables; throws rom::RomError when it has no usable compatibility
// table.
RomWithLearners OpenWithLearners(const Invocation& invocation,
                                 const std::filesystem::path& dataFolder,
                                 const std::filesystem::path& path);

} // namespace quillane_tm
