#pragma once

// The move-name table and the TM table as the editor and quillane-tm both read and write them:
// the offsets a profile gives, every move name read with one open of the file, and one TM entry
// read or written.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rom {

inline constexpr std::int32_t kRecordLength = 13;
// Records 0..353 are listed: 354 moves, record k naming move k + 1.
inline constexpr std::int32_t kLastRecord = 353;
inline constexpr int kTmCount = 50;

// The texts a profile gives after "[Nameoffset]" and "[Dataoffset]" "offset=", as written; empty
// for a key that is missing.
struct ProfileOffsetTexts {
    std::string nameOffset;
    std::string tmOffset;
};

ProfileOffsetTexts ReadProfileOffsetTexts(const std::filesystem::path& profile);

// The two table offsets a profile gives; nullopt for a key that is missing or not a number.
struct TableOffsets {
    std::optional<std::int32_t> nameOffset;
    std::optional<std::int32_t> tmOffset;
};

// The offset texts in their full numeric conversion.
TableOffsets ReadTableOffsets(const std::filesystem::path& profile);

// Where the move names lie: record k starts at firstRecord + k x stride, rounded half to even, and
// is recordBytes long; records 0..lastRecord are read (none when lastRecord is negative). The
// record of move number k + 1 is record k.
struct NameTablePlace {
    double firstRecord = 0;
    double stride = kRecordLength;
    std::int32_t recordBytes = kRecordLength;
    std::int32_t lastRecord = kLastRecord;
};

// The offset of record k; nullopt outside the signed 32-bit range.
std::optional<std::int32_t> RecordOffset(const NameTablePlace& place, std::int64_t k);

// Reads the records with one open of the file and hands each decoded name to each, in record
// order. Bytes before the start or past the end of the file read as 0x00. At the first record
// whose offset leaves the signed 32-bit range, throws RomError after handing over the names
// before it.
void ReadMoveNames(const std::filesystem::path& rom, const NameTablePlace& place,
                   const std::function<void(std::string name)>& each);

// The decoded names of records 0..lastRecord from nameOffset on; element k is move number k + 1.
std::vector<std::string> ReadMoveNames(const std::filesystem::path& rom, std::int32_t nameOffset,
                                       std::int32_t recordLength = kRecordLength,
                                       std::int32_t lastRecord = kLastRecord);

// The offset of the entry of TM number tm (1..50). Throws RomError outside the 32-bit range.
std::int32_t TmEntryOffset(std::int32_t tmOffset, int tm);

// The entry's value, low byte first in the file; bytes that cannot be read count as 0x00.
std::uint16_t ReadTmEntry(const std::filesystem::path& rom, std::int32_t entryOffset);

// Writes the low byte and then the high byte of moveNumber after checking that both bytes are
// writable; throws RomError. Should the second write fail, the first byte is put back.
void WriteTmEntry(const std::filesystem::path& rom, std::int32_t entryOffset,
                  std::uint16_t moveNumber);

} // namespace rom
