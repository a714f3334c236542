/*
 * Computes a record's offset in double, so a fractional stride is rounded just once, at the end.
 */
#include "rom/move_table.h"

#include "rom/numeric_text.h"

namespace rom {

std::optional<std::int32_t> RecordOffset(const NameTablePlace& place, std::int64_t k)
{
    return RoundToInt32(place.firstRecord + double(k) * place.stride);
}

} // namespace rom
