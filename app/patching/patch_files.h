#pragma once

// The files of a patch command: images and patches read whole, and a result written as a new
// file whole or not at all, never over a file that is there.

#include "app/patching/patch_format.h"

#include <filesystem>
#include <string_view>

namespace patching {

// The whole file; throws PatchError naming what it is ("the original", "the patch") and why it
// cannot be read, or when it is larger than 64 MiB.
Bytes ReadWholeFile(const std::filesystem::path& path, std::string_view what);

// Writes bytes as the new file path: into a temporary file beside it, synced, then given its
// name, which must not exist yet. Throws PatchError and leaves nothing behind when any step fails.
void WriteNewFile(const std::filesystem::path& path, ByteView bytes);

} // namespace patching
