#include "app/patching/patch_files.h"

#include "rom/file_access.h"

#include <cerrno>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace patching {
namespace {

std::string shown(const std::filesystem::path& path)
{
    return rom::DescribePath(path);
}

// Closes and removes the temporary file unless it was given its name.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& beside)
    {
        std::random_device random;
        for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
            m_path = beside;
            m_path += ".part-" + std::to_string(random());
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (m_fd < 0 && errno != EEXIST) {
                break;
            }
        }
        m_error = errno;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
        }
    }

    int fd() const { return m_fd; }
    int error() const { return m_error; }
    const std::filesystem::path& path() const { return m_path; }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    int m_error = 0;
};

[[noreturn]] void cannotWrite(const std::filesystem::path& path, int error)
{
    throw PatchError("cannot write " + shown(path) + ": " + rom::SystemReason(error) +
                     "; nothing was written");
}

} // namespace

Bytes ReadWholeFile(const std::filesystem::path& path, std::string_view what)
{
    const std::string named = std::string(what) + " " + shown(path);
    rom::FileHandle file = rom::FileHandle::Open(path, rom::FileHandle::Mode::Read);
    if (!file.isOpen()) {
        throw PatchError("cannot open " + named + ": " + rom::SystemReason(file.error()));
    }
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
    if (std::size_t(read) != bytes.size()) {
        throw PatchError(named + " changed size while it was read");
    }
    return bytes;
}

void WriteNewFile(const std::filesystem::path& path, ByteView bytes)
{
    if (path.empty()) {
        throw PatchError("no file to write given");
    }
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        throw PatchError(shown(path) + " already exists; nothing was written over it");
    }
    TemporaryFile temporary(path);
    if (temporary.fd() < 0) {
        cannotWrite(path, temporary.error());
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(temporary.fd(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            cannotWrite(path, n < 0 ? errno : ENOSPC);
        }
        written += std::size_t(n);
    }
    if (::fsync(temporary.fd()) != 0 || !temporary.close()) {
        cannotWrite(path, errno);
    }
    // link() gives the file its name only when no file has it: nothing is ever replaced.
    if (::link(temporary.path().c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) {
            throw PatchError(shown(path) + " already exists; nothing was written over it");
        }
        cannotWrite(path, errno);
    }
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

} // namespace patching
