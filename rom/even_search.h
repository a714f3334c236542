#pragma once

// Where a run of bytes stands in a file at even offsets: the search for a table by what it holds
// (a list of halfwords). It compares two halfwords eight places at a time and the whole run only
// where both agree, over the parts of a large file at once.

#include <cstdint>
#include <span>
#include <vector>

namespace rom {

// Every even offset at which the bytes of file begin with needle, in increasing order; none for
// an empty needle.
std::vector<std::int64_t> FindAtEvenOffsets(std::span<const std::uint8_t> file,
                                            std::span<const std::uint8_t> needle);

} // namespace rom
