#pragma once

// The geometry of the two tables a save needs, as the editor's working fields and the profiles
// give it: the move-name records and the TM entries. The ROM object (rom/rom_image.h) reads and
// writes them.

#include <cstdint>
#include <optional>

namespace rom {

inline constexpr std::int32_t kRecordLength = 13;
// Records 0..353 are listed: 354 moves, record k naming move k + 1.
inline constexpr std::int32_t kLastRecord = 353;
inline constexpr int kTmCount = 50;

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

} // namespace rom
