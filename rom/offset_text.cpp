/*
 * Prints offsets without padding: 4096 gives 0x1000, and negative values show their two's
 * complement.
 */
#include "rom/offset_text.h"

#include <cstdio>

namespace rom {

std::string HexOffset(std::int64_t offset)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(offset));
    return text;
}

} // namespace rom
