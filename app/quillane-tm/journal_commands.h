#pragma once

// history, undo, redo and repair: the journal of saves on the command line.

#include "app/quillane-tm/command_line.h"

#include <filesystem>
#include <ostream>

namespace quillane_tm {

void ShowHistory(const Invocation& invocation, const std::filesystem::path& dataFolder,
                 std::ostream& out);
// Each returns true when it changed the ROM. Throw rom::SaveError.
bool UndoOrRedo(const Invocation& invocation, const std::filesystem::path& dataFolder,
                std::ostream& out);
bool RepairSave(const Invocation& invocation, const std::filesystem::path& dataFolder,
                std::ostream& out);

} // namespace quillane_tm
