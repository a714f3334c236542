/*
 * Reads whole images and patches into memory and writes results, turning each failure it detects
 * into a PatchError that names the file. Reading goes from open to type, size and content, so that
 * memory is taken only for a regular file of an accepted size.
 */
#include "app/patching/patch_files.h"

#include "rom/file_access.h"
#include "rom/rom_error.h"

#include <cerrno>

#include <sys/stat.h>

namespace patching {
namespace {

std::string shown(const std::filesystem::path& path)
{
    return rom::DescribePath(path);
}

} // namespace

Bytes ReadWholeFile(const std::filesystem::path& path, std::string_view what)
{
    const std::string named = std::string(what) + " " + shown(path);
    rom::FileHandle file = rom::FileHandle::Open(path, rom::FileHandle::Mode::Read);
    if (!file.isOpen()) {
        throw PatchError("cannot open " + named + ": " + rom::SystemReason(file.error()));
    }
    // Asked of the open file rather than of the path, so the answer belongs to the file that is
    // then read.
    struct stat info {};
    if (!file.status(info)) {
        throw PatchError("cannot read " + named + ": " + rom::SystemReason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw PatchError(named + " is not a regular file");
    }
    if (std::uint64_t(info.st_size) > kMaxImageSize) {
        throw PatchError(named + " is " + std::to_string(info.st_size) +
                         " bytes, larger than any Game Boy Advance ROM (64 MiB at most here)");
    }
    Bytes bytes(std::size_t(info.st_size));
    const std::int64_t read = file.readAt(0, bytes.data(), bytes.size());
    if (read < 0) {
        throw PatchError("cannot read " + named + ": " + rom::SystemReason(errno));
    }
    // Fewer bytes than the size reported above mean the file shrank in between.
    if (std::size_t(read) != bytes.size()) {
        throw PatchError(named + " changed size while it was read");
    }
    return bytes;
}

void WriteNewFile(const std::filesystem::path& path, ByteView bytes)
{
    // Callers of this module then need to catch only PatchError.
    try {
        rom::WriteNewFile(path, bytes);
    } catch (const rom::RomError& error) {
        throw PatchError(error.what());
    }
}

} // namespace patching
