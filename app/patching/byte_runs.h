#pragma once

// Finding where two images differ, a machine word at a time: the patch makers' inner loop, which
// a 16 MiB ROM with a few edits spends nearly all its time in. Past its end an image reads as
// zeros.

#include "app/patching/patch_format.h"

namespace patching {

// The first position in [from, end) where source and target differ; end when none does.
std::size_t NextDifference(ByteView source, ByteView target, std::size_t from, std::size_t end);

// A stretch of bytes that differ between two images.
struct ByteRange {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// Every stretch of differing bytes, in order; where one image is longer, its extra bytes are one
// stretch (compared with zeros, so its zero bytes are not left out).
std::vector<ByteRange> DifferingRanges(ByteView a, ByteView b);

// The length of the run of bytes equal to bytes[from] that starts at from, at most limit.
std::size_t RunLength(ByteView bytes, std::size_t from, std::size_t limit);

} // namespace patching
