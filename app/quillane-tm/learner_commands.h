#pragma once

// The commands of who learns which machine: learners, can, teach and forget. Their parsing and
// running, called from the command table's hooks in command_line.cpp and commands.cpp.

#include "app/quillane-tm/command_line.h"
#include "rom/rom_image.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillane_tm {

// The command a word names, when it is one of these.
std::optional<Command> LearnerCommandNamed(std::string_view word);
bool IsLearnerCommand(Command command);

// Parses a command line whose first word is a learner command. Throws UsageError.
Invocation ParseLearnerCommandLine(const std::vector<std::string>& args);

// The usage line of each learner command, for the general help.
std::vector<std::string> LearnerCommandUsages();
// The help text of one learner command.
std::string LearnerCommandHelp(Command command);

// Runs a learner command; returns true when it changed the ROM. Throws rom::RomError (a
// rom::SaveError for a save) on a failure.
bool RunLearnerCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                       std::ostream& out);

} // namespace quillane_tm
