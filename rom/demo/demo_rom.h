#pragma once

// Synthetic ROM images laid out like a real game: a valid cartridge header, the move names and the
// TM/HM list at the places of the version imitated, the game's pointers to them at their real
// slots with the header block filled in, and the layouts hacks make (tables moved to free space
// with their pointers rewritten, a 32 MiB image). Tests, benchmarks and demos use them; no
// commercial image is ever needed.

#include "rom/demo/demo_layout.h"
#include "rom/demo/demo_moves.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rom::demo {

// The header title for a game code ("POKEMON FIRE" for FireRed, a neutral title for other codes).
std::string DemoTitle(std::string_view gameCode);

// The whole image; throws RomError when the layout does not fit its size or the code is invalid.
std::vector<std::uint8_t> BuildDemoRom(const DemoRomLayout& layout);

// Writes BuildDemoRom(layout) to a new file; throws RomError, leaving no file behind, when out
// already exists or cannot be written.
void WriteDemoRom(const std::filesystem::path& out, const DemoRomLayout& layout);

} // namespace rom::demo
