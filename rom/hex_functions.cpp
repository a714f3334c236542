/*
 * Moves single bytes and byte ranges between a ROM file and hexadecimal text, opening the file
 * anew for each call. Reading and writing treat failure in opposite ways: ReadHexBytes starts from
 * a text of zeros and overwrites what it could read, while the writing calls throw. WriteHexByte
 * and CheckByteWritable share one helper for opening and range checks, so both refuse a file for
 * the same reasons.
 */
#include "rom/hex_functions.h"

#include "rom/file_access.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace rom {
namespace {

// A digit's index is its value, which serves both directions: reading indexes the array and
// parsing searches it. It holds upper case only, so the parser raises its input first.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The two zeros in front guarantee two characters to take: "7" becomes "007" and yields "07", and
// "12C" yields "2C", which is 2 * 16 + 12 = 44.
std::uint8_t parseHexByte(std::string_view hexText)
{
    const std::string padded = "00" + std::string(hexText);
    const std::string_view last = std::string_view(padded).substr(padded.size() - 2);
    int value = 0;
    for (const char c : last) {
        // toupper is undefined for a negative char, hence the cast. strchr also finds the
        // terminating NUL, so '\0' needs its own test below or it would count as digit 16.
        const char* digit = std::strchr(kHexDigits, std::toupper(static_cast<unsigned char>(c)));
        if (c == '\0' || digit == nullptr) {
            throw RomError("\"" + std::string(hexText) + "\" is not a hexadecimal byte value");
        }
        value = value * 16 + int(digit - kHexDigits);
    }
    return std::uint8_t(value);
}

// Opens the ROM for writing without creating or truncating it and checks that offset names an
// existing byte of a regular file.
FileHandle openForByteWrite(const std::filesystem::path& rom, std::int32_t offset)
{
    FileHandle file = FileHandle::Open(rom, FileHandle::Mode::ReadWrite);
    if (!file.isOpen()) {
        throw RomError("cannot open " + DescribePath(rom) +
                       " for writing: " + SystemReason(file.error()));
    }
    struct stat info {};
    if (!file.status(info)) {
        throw RomError("cannot read the size of " + DescribePath(rom) + ": " + SystemReason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw RomError(DescribePath(rom) + " is not a regular file");
    }
    // An offset equal to the size is refused too, because a write there would grow the file: 176
    // bytes allow offsets 0 to 175.
    if (offset < 0 || off_t(offset) >= info.st_size) {
        throw RomError("offset " + std::to_string(offset) + " is outside " + DescribePath(rom) +
                       " (" + std::to_string(info.st_size) + " bytes)");
    }
    return file;
}

} // namespace

std::string ReadGameCode(const std::filesystem::path& rom)
{
    const FileHandle file = FileHandle::Open(rom, FileHandle::Mode::Read);
    RequireRegularFile(file, rom);
    return ReadGameCodeOf(file, rom);
}

std::string ReadHexBytes(const std::filesystem::path& rom, std::int32_t offset, std::int32_t count)
{
    if (count <= 0) {
        return {};
    }
    // Filling with zeros first lets every early exit leave "00" for the bytes not read. Widening
    // count before doubling keeps a large one from overflowing 32 bits.
    std::string result(std::size_t(count) * 2, '0');
    const FileHandle file = FileHandle::Open(rom, FileHandle::Mode::Read);
    if (!file.isOpen() || offset < 0) {
        return result;
    }
    // One positioned read per block; a fixed block keeps a huge count from doubling the memory.
    std::array<std::uint8_t, 4096> buffer;
    std::size_t position = 0;
    while (position < std::size_t(count)) {
        const std::size_t want = std::min(buffer.size(), std::size_t(count) - position);
        const std::int64_t got =
            file.readAt(std::int64_t(offset) + std::int64_t(position), buffer.data(), want);
        for (std::int64_t i = 0; i < got; ++i) {
            result[2 * (position + std::size_t(i))] = kHexDigits[buffer[std::size_t(i)] >> 4];
            result[2 * (position + std::size_t(i)) + 1] = kHexDigits[buffer[std::size_t(i)] & 0xF];
        }
        // A short read ends the loop. With offset 8 and count 4 in a file of 10 bytes, two bytes
        // are filled in and the last four digits stay "0000".
        if (got < std::int64_t(want)) {
            break;
        }
        position += want;
    }
    return result;
}

void WriteHexByte(const std::filesystem::path& rom, std::int32_t offset, std::string_view hexText)
{
    // Parsing comes before opening, so bad text is reported without touching the file.
    const std::uint8_t value = parseHexByte(hexText);
    FileHandle file = openForByteWrite(rom, offset);
    if (file.writeAt(offset, &value, 1) != 1) {
        throw RomError("cannot write to " + DescribePath(rom) + ": " + SystemReason(errno));
    }
    // A write error can surface as late as the sync or the close, so success is reported only
    // after both.
    if (!file.sync() || !file.close()) {
        throw RomError("cannot finish writing " + DescribePath(rom) + ": " + SystemReason(errno));
    }
}

void CheckByteWritable(const std::filesystem::path& rom, std::int32_t offset)
{
    openForByteWrite(rom, offset);
}

} // namespace rom
