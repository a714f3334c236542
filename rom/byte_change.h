#pragma once

#include <cstdint>

namespace rom {

// One byte of the file that an edit changes, at an offset from its table's first byte.
struct ByteChange {
    std::int64_t offset = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;

    bool operator==(const ByteChange&) const = default;
};

} // namespace rom
