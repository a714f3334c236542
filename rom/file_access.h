#pragma once

// One open file of the ROM core: positioned reads and writes that retry interrupted and short
// transfers, a read to the end, the flush, and what the system says about the file. Nothing here
// truncates a file or grows one that existed; only CreateNew makes a file, and only a new one.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace rom {

// The path as a message shows it; "(empty path)" for the empty one.
std::string DescribePath(const std::filesystem::path& path);

// The system's text for an error number.
std::string SystemReason(int error);

class FileHandle {
public:
    enum class Mode { Read, ReadWrite };

    FileHandle() = default;
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    // Opens an existing file without creating it, and without blocking: a FIFO in place of a ROM
    // fails the regular-file check at once instead of waiting for a peer. On failure the handle
    // is closed and error() tells why; the empty path fails with ENOENT.
    static FileHandle Open(const std::filesystem::path& path, Mode mode);
    // Creates path as a new, empty file (mode 0644) open for writing; never opens a file that
    // exists, which fails with EEXIST. On failure the handle is closed and error() tells why.
    static FileHandle CreateNew(const std::filesystem::path& path);

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    Mode mode() const { return m_mode; }
    // The error of the failed open.
    int error() const { return m_error; }

    // fstat; false with errno set on failure.
    bool status(struct stat& info) const;
    // Reads up to size bytes at offset and returns how many were read: fewer at the end of the
    // file. Returns -1 with errno set on a read error.
    std::int64_t readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t size) const;
    // Appends what is left to read to out, with sequential reads, so that a device works too;
    // stops once more than limit bytes were appended, which tells a file larger than limit.
    // False with errno set on a read error.
    bool readToEnd(std::string& out, std::size_t limit) const;
    // Writes size bytes at offset with as few pwrite calls as the system allows (one for a
    // regular file); returns how many were written, with errno set when that is fewer.
    std::size_t writeAt(std::int64_t offset, const std::uint8_t* bytes, std::size_t size);
    // fsync; false with errno set on failure.
    bool sync();
    // Closes now; false with errno set when the close reported an error.
    bool close();

private:
    int m_fd = -1;
    int m_error = 0;
    Mode m_mode = Mode::Read;
};

// Writes bytes as the new file path: into a temporary file beside it, synced, then given its
// name, which must not exist yet. Throws RomError and leaves nothing behind when any step fails:
// "<path> already exists; nothing was written over it", "cannot create <path>: ...; nothing was
// written", "cannot write <path>: ...; nothing was written".
void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace rom
