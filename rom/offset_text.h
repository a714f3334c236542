#pragma once

// How every message names a place in a ROM: "0x" and upper-case hexadecimal digits, as the
// users' hex editors show it.

#include <cstdint>
#include <string>

namespace rom {

std::string HexOffset(std::int64_t offset);

} // namespace rom
