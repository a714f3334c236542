#include "rom/move_table.h"

#include "rom/game_text.h"
#include "rom/hex_functions.h"
#include "rom/numeric_text.h"
#include "rom/read_ini.h"
#include "rom/rom_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <span>
#include <unistd.h>

namespace rom {
namespace {

// Above this a table is read record by record rather than in one piece.
constexpr std::int64_t kOneReadLimit = 16 * 1024 * 1024;

// A ROM opened once for reading; a file that cannot be opened reads as zeros, like every byte
// outside the file.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& rom)
        // Non-blocking, so that a FIFO in place of a ROM cannot stall the read.
        : m_fd(rom.empty() ? -1 : ::open(rom.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    // size bytes from offset; what cannot be read stays 0x00.
    std::vector<std::uint8_t> read(std::int64_t offset, std::int64_t size) const
    {
        std::vector<std::uint8_t> bytes(std::size_t(size), 0x00);
        const std::int64_t skip = offset < 0 ? std::min(-offset, size) : 0;
        std::int64_t done = skip;
        while (m_fd >= 0 && done < size) {
            const ssize_t n =
                ::pread(m_fd, bytes.data() + done, std::size_t(size - done), off_t(offset + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += n;
        }
        return bytes;
    }

private:
    int m_fd;
};

std::string hexByte(unsigned value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

} // namespace

ProfileOffsetTexts ReadProfileOffsetTexts(const std::filesystem::path& profile)
{
    ProfileOffsetTexts texts;
    texts.nameOffset = ReadIniValue(profile, "Nameoffset", "offset");
    texts.tmOffset = ReadIniValue(profile, "Dataoffset", "offset");
    return texts;
}

TableOffsets ReadTableOffsets(const std::filesystem::path& profile)
{
    const ProfileOffsetTexts texts = ReadProfileOffsetTexts(profile);
    return {FullInt32(texts.nameOffset), FullInt32(texts.tmOffset)};
}

std::optional<std::int32_t> RecordOffset(const NameTablePlace& place, std::int64_t k)
{
    return RoundToInt32(place.firstRecord + double(k) * place.stride);
}

void ReadMoveNames(const std::filesystem::path& rom, const NameTablePlace& place,
                   const std::function<void(std::string name)>& each)
{
    std::vector<std::int32_t> offsets;
    std::optional<std::int64_t> unaddressable;
    for (std::int64_t k = 0; k <= place.lastRecord; ++k) {
        const std::optional<std::int32_t> offset = RecordOffset(place, k);
        if (!offset) {
            unaddressable = k;
            break;
        }
        offsets.push_back(*offset);
    }
    const std::int32_t count = std::max(place.recordBytes, 0);
    if (!offsets.empty()) {
        const auto [lowest, highest] = std::minmax_element(offsets.begin(), offsets.end());
        const ReadOnlyFile file(rom);
        // One read of the whole table when its records lie together, as they do in every game.
        const std::int64_t span = std::int64_t(*highest) - *lowest + count;
        const bool together = span <= kOneReadLimit;
        const std::vector<std::uint8_t> table =
            together ? file.read(*lowest, span) : std::vector<std::uint8_t>();
        for (const std::int32_t offset : offsets) {
            if (together) {
                const auto begin = table.begin() + (std::int64_t(offset) - *lowest);
                each(DecodeGameBytes(std::span(begin, begin + count)));
            } else {
                each(DecodeGameBytes(file.read(offset, count)));
            }
        }
    }
    if (unaddressable) {
        throw RomError("the offset of move-name record " + std::to_string(*unaddressable) +
                       " is outside the signed 32-bit range");
    }
}

std::vector<std::string> ReadMoveNames(const std::filesystem::path& rom, std::int32_t nameOffset,
                                       std::int32_t recordLength, std::int32_t lastRecord)
{
    std::vector<std::string> names;
    ReadMoveNames(rom, {double(nameOffset), double(recordLength), recordLength, lastRecord},
                  [&](std::string name) { names.push_back(std::move(name)); });
    return names;
}

std::int32_t TmEntryOffset(std::int32_t tmOffset, int tm)
{
    const std::optional<std::int32_t> offset =
        RoundToInt32(double(tmOffset) + 2.0 * double(tm - 1));
    if (!offset) {
        throw RomError("the entry of TM" + std::to_string(tm) +
                       " lies outside the addressable range");
    }
    return *offset;
}

std::uint16_t ReadTmEntry(const std::filesystem::path& rom, std::int32_t entryOffset)
{
    const std::string text = ReadHexBytes(rom, entryOffset, 2);
    const unsigned low = unsigned(std::stoul(text.substr(0, 2), nullptr, 16));
    const unsigned high = unsigned(std::stoul(text.substr(2, 2), nullptr, 16));
    return std::uint16_t(high << 8 | low);
}

void WriteTmEntry(const std::filesystem::path& rom, std::int32_t entryOffset,
                  std::uint16_t moveNumber)
{
    if (entryOffset == INT32_MAX) {
        throw RomError("the entry at offset " + std::to_string(entryOffset) +
                       " lies outside the addressable range");
    }
    CheckByteWritable(rom, entryOffset);
    CheckByteWritable(rom, entryOffset + 1);
    const std::string previousLow = ReadHexBytes(rom, entryOffset, 1);
    WriteHexByte(rom, entryOffset, hexByte(moveNumber));
    try {
        WriteHexByte(rom, entryOffset + 1, hexByte(moveNumber >> 8));
    } catch (const RomError&) {
        // Half an entry names an unrelated move: put the first byte back before reporting.
        try {
            WriteHexByte(rom, entryOffset, previousLow);
        } catch (const RomError&) {
        }
        throw;
    }
}

} // namespace rom
