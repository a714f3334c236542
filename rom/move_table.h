#pragma once

// The editor's table geometry and the reads and writes of one TM entry, shared by every front end.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rom {

inline constexpr std::int32_t kRecordLength = 13;
// Records 0..353 are listed: 354 moves, record k naming move k + 1.
inline constexpr std::int32_t kLastRecord = 353;
inline constexpr int kTmCount = 50;

// The two table offsets a profile gives; nullopt for a key that is missing or not a number.
struct TableOffsets {
    std::optional<std::int32_t> nameOffset;
    std::optional<std::int32_t> tmOffset;
};

// Reads "[Nameoffset]" and "[Dataoffset]" "offset" from a profile (full numeric conversion).
TableOffsets ReadTableOffsets(const std::filesystem::path& profile);

// The decoded names of records 0..lastRecord; element k is move number k + 1. Throws RomError when
// a record's offset leaves the signed 32-bit range.
std::vector<std::string> ReadMoveNames(const std::filesystem::path& rom, std::int32_t nameOffset,
                                       std::int32_t recordLength = kRecordLength,
                                       std::int32_t lastRecord = kLastRecord);

// The offset of the entry of TM number tm (1..50). Throws RomError outside the 32-bit range.
std::int32_t TmEntryOffset(std::int32_t tmOffset, int tm);

// The entry's value, low byte first in the file.
std::uint16_t ReadTmEntry(const std::filesystem::path& rom, std::int32_t entryOffset);

// Writes the low byte and then the high byte of moveNumber after checking that both bytes are
// writable; throws RomError. Should the second write fail, the first byte is put back.
void WriteTmEntry(const std::filesystem::path& rom, std::int32_t entryOffset,
                  std::uint16_t moveNumber);

} // namespace rom
