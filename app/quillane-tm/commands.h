#pragma once

#include "app/quillane-tm/command_line.h"

#include <filesystem>
#include <ostream>

namespace quillane_tm {

// The exit statuses of quillane-tm.
enum ExitStatus {
    kSuccess = 0,
    // A failure; the ROM holds what it held before (a save that failed was undone or never began).
    kFailure = 1,
    kUsageError = 2,
    // The ROM was saved, but the report of the save could not be written to standard output.
    kSavedButNotReported = 3,
    // A save failed part-way and its entry could not be put back: the ROM may hold a half-written
    // entry, which the message names with its old and new bytes.
    kMayBeHalfWritten = 4,
};

// Runs one parsed command with the profiles of dataFolder. Throws rom::RomError (a
// rom::SaveError for a save) on a failure and UsageError for operands that do not fit.
// Returns true when the command changed the ROM.
bool RunCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                std::ostream& out);

// Every problem a profile check found; RunCommand throws it for check-profile.
struct ProfileProblems {
    std::vector<std::string> lines;
};

} // namespace quillane_tm
