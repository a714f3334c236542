#pragma once

// BPS: "BPS1", the source, target and metadata sizes, the metadata, then actions that build the
// target front to back (SourceRead: the source's bytes at the same place; TargetRead: bytes the
// patch holds; SourceCopy and TargetCopy: bytes from elsewhere in the source or in the target made
// so far), and the CRC-32s of source, target and the patch before its own.

#include "app/patching/patch_format.h"

namespace patching {

// Unchanged stretches become SourceRead, runs of one byte TargetCopy of the byte before, the
// rest TargetRead; the metadata is empty.
Bytes MakeBpsPatch(ByteView source, ByteView target);
// Checks the patch's own CRC, the source's size and CRC, every action's bounds, then the
// result's CRC.
AppliedPatch ApplyBpsPatch(ByteView patch, ByteView source);

} // namespace patching
