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

// Opens the ROM and says on standard error, one line each, every profile passed over or
// overruled (SayProfileWarnings) and a save to it that was cut off part-way
// (TellInterruptedSave), changing nothing.
rom::RomImage OpenRom(const Invocation& invocation, const std::filesystem::path& dataFolder,
                      const std::filesystem::path& path);

// "quillane-tm: profile ... line 4 ...; ... is used instead" on standard error for each of the
// open ROM's profile warnings (rom/profile_warnings.h).
void SayProfileWarnings(const rom::RomImage& image);

// "quillane-tm: ROM: the last save to this ROM was interrupted: ...; quillane-tm repair ROM puts
// it back", on standard error, when the journal tells one; changes nothing.
void TellInterruptedSave(const rom::RomImage& image);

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
