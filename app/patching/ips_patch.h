#pragma once

// IPS: "PATCH", records of a 3-byte offset and a 2-byte size (high byte first) with that many
// bytes, or a size of 0 and then a 2-byte count and one byte to repeat, and "EOF"; a 3-byte size
// after "EOF" truncates the image. Offsets reach only the first 16 MiB, and a record cannot start
// at 0x454F46, which reads as "EOF". It carries no checksum.

#include "app/patching/patch_format.h"

namespace patching {

// Throws PatchError for a difference that no record can reach.
Bytes MakeIpsPatch(ByteView source, ByteView target);
AppliedPatch ApplyIpsPatch(ByteView patch, ByteView source);

} // namespace patching
