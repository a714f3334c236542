/*
 * Wraps a POSIX descriptor in a move-only owner whose positioned transfers continue after partial
 * ones, and builds an all-or-nothing file writer on it. A handle without a file holds -1; moving
 * and closing restore that value, so a descriptor is closed by one owner only. A failed open is
 * kept in the handle, while later calls leave their error in errno, to be read before another
 * system call. WriteNewFile depends on its order: write, sync, close, link to the final name, then
 * sync the folder.
 */
#include "rom/file_access.h"

#include "rom/rom_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rom {

std::string DescribePath(const std::filesystem::path& path)
{
    return path.empty() ? std::string("(empty path)") : path.string();
}

std::string SystemReason(int error)
{
    return std::strerror(error);
}

// The source is left with -1, so its destructor has nothing to close.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(other.m_error), m_mode(other.m_mode)
{
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
        m_mode = other.m_mode;
    }
    return *this;
}

FileHandle::~FileHandle()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

FileHandle FileHandle::Open(const std::filesystem::path& path, Mode mode)
{
    FileHandle file;
    file.m_mode = mode;
    if (path.empty()) {
        file.m_error = ENOENT;
        return file;
    }
    const int flags = (mode == Mode::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    file.m_fd = ::open(path.c_str(), flags);
    // A successful open does not reset errno, so it is read only after a failure.
    file.m_error = file.m_fd < 0 ? errno : 0;
    return file;
}

FileHandle FileHandle::CreateNew(const std::filesystem::path& path)
{
    FileHandle file;
    file.m_mode = Mode::ReadWrite;
    if (path.empty()) {
        file.m_error = ENOENT;
        return file;
    }
    file.m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    file.m_error = file.m_fd < 0 ? errno : 0;
    return file;
}

bool FileHandle::status(struct stat& info) const
{
    return ::fstat(m_fd, &info) == 0;
}

// pread leaves the file position alone, so this does not disturb readToEnd. Asking for 100 bytes
// at offset 10 of a 50-byte file returns 40.
std::int64_t FileHandle::readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t size) const
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, buffer + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += std::size_t(n);
    }
    return std::int64_t(done);
}

// Starts at the current file position, so a second call goes on where the first stopped.
bool FileHandle::readToEnd(std::string& out, std::size_t limit) const
{
    char buffer[4096];
    // The limit is tested between chunks, so out can grow past it by up to one buffer: with a
    // limit of 5000, a 9000-byte file can stop at 8192.
    for (std::size_t appended = 0; appended <= limit;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        out.append(buffer, std::size_t(n));
        appended += std::size_t(n);
    }
    return true;
}

std::size_t FileHandle::writeAt(std::int64_t offset, const std::uint8_t* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(m_fd, bytes + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO is supplied to give callers a reason to report.
            if (n == 0) {
                errno = EIO;
            }
            break;
        }
        done += std::size_t(n);
    }
    return done;
}

bool FileHandle::sync()
{
    return ::fsync(m_fd) == 0;
}

bool FileHandle::close()
{
    // The number is given up before the call and stays given up if it fails, so the destructor
    // cannot close a descriptor that has since been reused. Closing a closed handle succeeds.
    const int fd = std::exchange(m_fd, -1);
    return fd < 0 || ::close(fd) == 0;
}

void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    const auto taken = [&] {
        return RomError(DescribePath(path) + " already exists; nothing was written over it");
    };
    const auto cannot = [&](const char* what, int error) {
        return RomError(std::string(what) + " " + DescribePath(path) + ": " + SystemReason(error) +
                        "; nothing was written");
    };
    struct stat existing {};
    // An early answer before any data is written; lstat also counts a dangling symbolic link as
    // taken. The link() below still decides, as the path may be created in between.
    if (!path.empty() && ::lstat(path.c_str(), &existing) == 0) {
        throw taken();
    }
    // Written whole under another name beside it and synced, then given its name with link(),
    // which never replaces a file: the name holds all of the file or nothing, even after a crash.
    std::filesystem::path part;
    FileHandle file;
    std::random_device random;
    // Only a name collision is worth another random suffix; any other error ends the loop and is
    // reported. An empty path stays empty and fails in CreateNew with ENOENT.
    for (int attempt = 0; attempt < 16 && !file.isOpen(); ++attempt) {
        part = path.empty()
                   ? path
                   : std::filesystem::path(path.string() + ".part-" + std::to_string(random()));
        file = FileHandle::CreateNew(part);
        if (file.error() != EEXIST) {
            break;
        }
    }
    if (!file.isOpen()) {
        throw cannot("cannot create", file.error());
    }
    // Removes the temporary name on every way out. After a successful link() the data lives on
    // under its final name. It is declared only once the file has been created here, so a
    // colliding file of someone else is not deleted.
    const struct Remove {
        const std::filesystem::path& part;
        ~Remove() { ::unlink(part.c_str()); }
    } remove{part};
    // Cleared so that an error number left by earlier calls cannot appear in the message. The
    // chain stops at the first failing step, and link() is reached only after all three succeed.
    errno = 0;
    if (file.writeAt(0, bytes.data(), bytes.size()) != bytes.size() || !file.sync() ||
        !file.close()) {
        throw cannot("cannot write", errno);
    }
    if (::link(part.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) {
            throw taken();
        }
        throw cannot("cannot write", errno);
    }
    // Syncing the folder makes the new name itself durable, not just the contents. A bare file
    // name has no parent path, so "." stands in for it. A failure here is not reported, as the
    // complete file already has its name.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

} // namespace rom
