#pragma once

// UPS: "UPS1", the source and target sizes, then hunks of (bytes to skip, the XOR of source and
// target up to a zero byte), and the CRC-32s of source, target and the patch before its own.

#include "app/patching/patch_format.h"

namespace patching {

Bytes MakeUpsPatch(ByteView source, ByteView target);
// Checks the patch's own CRC, the source's size and CRC, then the result's CRC.
AppliedPatch ApplyUpsPatch(ByteView patch, ByteView source);

} // namespace patching
