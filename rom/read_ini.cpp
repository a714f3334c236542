#include "rom/read_ini.h"

#include "platform/ascii.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rom {
namespace {

// The whole file, read through a read-only descriptor so that nothing on disk changes.
std::string readWholeFile(const std::filesystem::path& profile)
{
    const int fd = profile.empty() ? -1 : ::open(profile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw ProfileError("cannot open profile " + profile.string() + ": " +
                           std::strerror(profile.empty() ? ENOENT : errno));
    }
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw ProfileError("cannot read profile " + profile.string() + ": " +
                               std::strerror(error));
        }
        if (n == 0) {
            break;
        }
        content.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return content;
}

} // namespace

std::string ReadIniValue(const std::filesystem::path& profile, std::string_view section,
                         std::string_view key)
{
    const std::string content = readWholeFile(profile);
    std::string wantedHeader = "[";
    wantedHeader += platform::asciiLower(section);
    wantedHeader += ']';
    const std::string wantedKey = platform::asciiLower(key) + "=";

    bool inSection = false;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        std::string_view line(content.data() + start, end - start);
        start = end + 1;
        // Lines end in CR LF; a bare LF is accepted as well.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }

        const std::string lower = platform::asciiLower(line);
        const bool isHeader = lower.find('[') != std::string::npos;
        if (isHeader) {
            inSection = lower == wantedHeader;
            continue;
        }
        if (inSection && lower.starts_with(wantedKey)) {
            return std::string(line.substr(wantedKey.size()));
        }
    }
    return {};
}

} // namespace rom
