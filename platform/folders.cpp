/*
 * Works out folders from the /proc link of the running process and from environment variables,
 * read anew on each call. Nothing here creates a folder or checks that one exists.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace platform {

std::filesystem::path ApplicationFolder()
{
    std::error_code error;
    // The error_code overload reports failure without throwing, so the caller gets one exception
    // type.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw std::runtime_error("cannot find the program's folder: " + error.message());
    }
    return executable.parent_path();
}

std::filesystem::path UserProfileFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty value counts as unset: "data" falls through to HOME, while "/srv/d"
    // gives /srv/d/quillane-pro/Data.
    if (data != nullptr && data[0] == '/') {
        return std::filesystem::path(data) / "quillane-pro" / "Data";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "quillane-pro" / "Data";
    }
    return {};
}

std::filesystem::path UserStateFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // The same absolute-path rule holds here, but no Data folder is appended.
    if (state != nullptr && state[0] == '/') {
        return std::filesystem::path(state) / "quillane-pro";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "state" / "quillane-pro";
    }
    return {};
}

} // namespace platform
