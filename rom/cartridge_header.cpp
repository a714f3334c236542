/*
 * Checks that a ROM file can be read, then takes the game code, title and revision from its
 * cartridge header with reads at fixed offsets. RequireRegularFile belongs first: it alone reports
 * why an open failed, and the readers do not test for an open handle. An unreadable code or
 * revision throws RomError, while an unreadable title comes back empty.
 */
#include "rom/cartridge_header.h"

#include "rom/rom_error.h"

#include <array>
#include <cerrno>

namespace rom {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Compares ASCII ranges directly, so the locale has no say and bytes from 0x80 up are refused.
bool isLetterOrDigit(std::uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9');
}

} // namespace

void RequireRegularFile(const FileHandle& file, const std::filesystem::path& rom)
{
    if (!file.isOpen()) {
        throw RomError("cannot open " + DescribePath(rom) + ": " + SystemReason(file.error()));
    }
    struct stat info {};
    if (!file.status(info)) {
        throw RomError("cannot read " + DescribePath(rom) + ": " + SystemReason(errno));
    }
    // A directory or a device can open without an error, so a successful open does not settle it.
    if (!S_ISREG(info.st_mode)) {
        throw RomError(DescribePath(rom) + " is not a regular file");
    }
}

std::string ReadGameCodeOf(const FileHandle& file, const std::filesystem::path& rom)
{
    std::array<std::uint8_t, 4> code{};
    const std::int64_t got = file.readAt(kGameCodeOffset, code.data(), code.size());
    if (got < 0) {
        throw RomError("cannot read " + DescribePath(rom) + ": " + SystemReason(errno));
    }
    if (got != std::int64_t(code.size())) {
        throw RomError(DescribePath(rom) + " is too short for a cartridge header");
    }
    std::string text;
    for (const std::uint8_t byte : code) {
        if (!isLetterOrDigit(byte)) {
            // The message shows all four bytes in hex, since the bad one may not be printable:
            // 'B', 'P', 0, 'E' gives 42500045.
            std::string hex;
            for (const std::uint8_t b : code) {
                hex += kHexDigits[b >> 4];
                hex += kHexDigits[b & 0xF];
            }
            throw RomError("the game code of " + DescribePath(rom) + " (bytes " + hex +
                           ") is not four letters or digits");
        }
        text += char(byte);
    }
    return text;
}

std::string ReadTitleOf(const FileHandle& file)
{
    std::uint8_t title[12] = {};
    if (file.readAt(0xA0, title, sizeof title) != std::int64_t(sizeof title)) {
        return {};
    }
    std::string text;
    for (const std::uint8_t byte : title) {
        const char c = char(byte);
        const bool shown = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-';
        // Stops at the first other byte, so zero padding is cut off; '_' and '-' are kept, and so
        // are trailing spaces.
        if (!shown) {
            break;
        }
        text += c;
    }
    return text;
}

int ReadRevisionOf(const FileHandle& file, const std::filesystem::path& rom)
{
    std::uint8_t revision = 0;
    const std::int64_t got = file.readAt(kRevisionOffset, &revision, 1);
    if (got < 0) {
        throw RomError("cannot read " + DescribePath(rom) + ": " + SystemReason(errno));
    }
    if (got != 1) {
        throw RomError(DescribePath(rom) + " is too short for a cartridge header");
    }
    return revision;
}

} // namespace rom
