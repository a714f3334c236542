#include "rom/hex_functions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rom {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A file descriptor closed at scope exit.
class FileHandle {
public:
    FileHandle(const std::filesystem::path& path, int flags)
        // Non-blocking, so that a FIFO in place of a ROM fails at once instead of waiting forever
        // for a peer; on regular files the flag changes nothing.
        : m_fd(path.empty() ? -1 : ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK)),
          m_error(errno)
    {
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    int openError() const { return m_error; }

    // Closes now so that a failed close (a lost write) can be reported.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
    int m_error;
};

std::string describe(const std::filesystem::path& path)
{
    return path.empty() ? std::string("(empty path)") : path.string();
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

// Reads up to size bytes at offset, retrying short reads; returns how many were read.
std::size_t readAt(int fd, std::uint8_t* buffer, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += std::size_t(n);
    }
    return done;
}

std::uint8_t parseHexByte(std::string_view hexText)
{
    const std::string padded = "00" + std::string(hexText);
    const std::string_view last = std::string_view(padded).substr(padded.size() - 2);
    int value = 0;
    for (const char c : last) {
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
void openForByteWrite(FileHandle& file, const std::filesystem::path& rom, std::int32_t offset)
{
    if (!file.isOpen()) {
        throw RomError("cannot open " + describe(rom) +
                       " for writing: " + systemReason(file.openError()));
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) {
        throw RomError("cannot read the size of " + describe(rom) + ": " + systemReason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw RomError(describe(rom) + " is not a regular file");
    }
    if (offset < 0 || off_t(offset) >= info.st_size) {
        throw RomError("offset " + std::to_string(offset) + " is outside " + describe(rom) + " (" +
                       std::to_string(info.st_size) + " bytes)");
    }
}

} // namespace

std::string ReadGameCode(const std::filesystem::path& rom)
{
    FileHandle file(rom, O_RDONLY);
    if (!file.isOpen()) {
        throw RomError("cannot open " + describe(rom) + ": " + systemReason(file.openError()));
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) {
        throw RomError("cannot read " + describe(rom) + ": " + systemReason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw RomError(describe(rom) + " is not a regular file");
    }
    std::array<std::uint8_t, 4> code{};
    errno = 0;
    const std::size_t got = readAt(file.fd(), code.data(), code.size(), kGameCodeOffset);
    if (got != code.size()) {
        throw RomError(errno != 0 ? "cannot read " + describe(rom) + ": " + systemReason(errno)
                                  : describe(rom) + " is too short for a cartridge header");
    }
    std::string text;
    for (const std::uint8_t byte : code) {
        if (!std::isalnum(byte) || byte >= 0x80) {
            std::string hex;
            for (const std::uint8_t b : code) {
                hex += kHexDigits[b >> 4];
                hex += kHexDigits[b & 0xF];
            }
            throw RomError("the game code of " + describe(rom) + " (bytes " + hex +
                           ") is not four letters or digits");
        }
        text += char(byte);
    }
    return text;
}

std::string ReadHexBytes(const std::filesystem::path& rom, std::int32_t offset, std::int32_t count)
{
    if (count <= 0) {
        return {};
    }
    std::string result(std::size_t(count) * 2, '0');
    FileHandle file(rom, O_RDONLY);
    if (!file.isOpen() || offset < 0) {
        return result;
    }
    // One positioned read per block; a fixed block keeps a huge count from doubling the memory.
    std::array<std::uint8_t, 4096> buffer;
    std::size_t position = 0;
    while (position < std::size_t(count)) {
        const std::size_t want = std::min(buffer.size(), std::size_t(count) - position);
        const std::size_t got =
            readAt(file.fd(), buffer.data(), want, off_t(offset) + off_t(position));
        for (std::size_t i = 0; i < got; ++i) {
            result[2 * (position + i)] = kHexDigits[buffer[i] >> 4];
            result[2 * (position + i) + 1] = kHexDigits[buffer[i] & 0xF];
        }
        if (got < want) {
            break;
        }
        position += got;
    }
    return result;
}

void WriteHexByte(const std::filesystem::path& rom, std::int32_t offset, std::string_view hexText)
{
    const std::uint8_t value = parseHexByte(hexText);
    FileHandle file(rom, O_WRONLY);
    openForByteWrite(file, rom, offset);
    ssize_t written;
    do {
        written = ::pwrite(file.fd(), &value, 1, offset);
    } while (written < 0 && errno == EINTR);
    if (written != 1) {
        throw RomError("cannot write to " + describe(rom) + ": " + systemReason(errno));
    }
    if (!file.close()) {
        throw RomError("cannot finish writing " + describe(rom) + ": " + systemReason(errno));
    }
}

void CheckByteWritable(const std::filesystem::path& rom, std::int32_t offset)
{
    FileHandle file(rom, O_WRONLY);
    openForByteWrite(file, rom, offset);
}

} // namespace rom
