#pragma once

// Where the program and the user's own files live.

#include <filesystem>

namespace platform {

// The folder that holds the running executable (symbolic links resolved), where Data/ lives.
// Throws std::runtime_error when the system cannot tell.
std::filesystem::path ApplicationFolder();

// The user's own profile folder: $XDG_DATA_HOME/quillane-pro/Data, or
// ~/.local/share/quillane-pro/Data without XDG_DATA_HOME; empty when neither can be formed.
std::filesystem::path UserProfileFolder();

// The program's state that outlives a run (the journal of saves): $XDG_STATE_HOME/quillane-pro,
// or ~/.local/state/quillane-pro without XDG_STATE_HOME; empty when neither can be formed.
std::filesystem::path UserStateFolder();

} // namespace platform
