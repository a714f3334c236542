#pragma once

// The commands over the whole compatibility table: export, import and check. Their parsing and
// running, called from the command table's hooks in command_line.cpp and commands.cpp.

#include "app/quillane-tm/command_line.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillane_tm {

// The command a word names, when it is one of these.
std::optional<Command> SheetCommandNamed(std::string_view word);
bool IsSheetCommand(Command command);

// Parses a command line whose first word is one of these commands. Throws UsageError.
Invocation ParseSheetCommandLine(const std::vector<std::string>& args);

std::vector<std::string> SheetCommandUsages();
std::string SheetCommandHelp(Command command);

// Runs one; returns true when it changed the ROM. Throws rom::RomError (a rom::SaveError for a
// save) on a failure.
bool RunSheetCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                     std::ostream& out);

} // namespace quillane_tm
