/*
 * Asks Linux's /proc for the running executable's own path, so the result depends on neither the
 * working directory nor argv[0].
 */
#include "rom/application_folder.h"

#include "rom/rom_error.h"

#include <system_error>

namespace rom {

std::filesystem::path ApplicationFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw RomError("cannot find the program's folder: " + error.message());
    }
    return executable.parent_path();
}

} // namespace rom
