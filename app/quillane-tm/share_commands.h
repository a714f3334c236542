#pragma once

// The commands that share, compare and take back edits: patch, apply, diff, history, undo, redo
// and repair. Their parsing and running,
// called from the command table's hooks in command_line.cpp and commands.cpp.

#include "app/quillane-tm/command_line.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillane_tm {

std::optional<Command> ShareCommandNamed(std::string_view word);
bool IsShareCommand(Command command);

// Parses a command line whose first word is one of these commands. Throws UsageError.
Invocation ParseShareCommandLine(const std::vector<std::string>& args);

std::vector<std::string> ShareCommandUsages();
std::string ShareCommandHelp(Command command);

// Runs one of these commands; returns true when it changed the ROM. Throws std::exception
// (patching::PatchError, rom::RomError) on a failure, having written nothing.
bool RunShareCommand(const Invocation& invocation, const std::filesystem::path& dataFolder,
                     std::ostream& out);

} // namespace quillane_tm
