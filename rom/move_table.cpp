#include "rom/move_table.h"

#include "rom/game_text.h"
#include "rom/hex_functions.h"
#include "rom/numeric_text.h"
#include "rom/read_ini.h"
#include "rom/rom_error.h"

#include <cstdio>

namespace rom {
namespace {

std::string hexByte(unsigned value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

} // namespace

TableOffsets ReadTableOffsets(const std::filesystem::path& profile)
{
    TableOffsets offsets;
    offsets.nameOffset = FullInt32(ReadIniValue(profile, "Nameoffset", "offset"));
    offsets.tmOffset = FullInt32(ReadIniValue(profile, "Dataoffset", "offset"));
    return offsets;
}

std::vector<std::string> ReadMoveNames(const std::filesystem::path& rom, std::int32_t nameOffset,
                                       std::int32_t recordLength, std::int32_t lastRecord)
{
    std::vector<std::string> names;
    for (std::int64_t k = 0; k <= lastRecord; ++k) {
        const std::optional<std::int32_t> offset =
            RoundToInt32(double(nameOffset) + double(k) * double(recordLength));
        if (!offset) {
            throw RomError("move-name record " + std::to_string(k) +
                           " lies outside the addressable range");
        }
        names.push_back(DecodeGameText(ReadHexBytes(rom, *offset, recordLength)));
    }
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
